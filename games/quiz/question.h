#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/quiz/question_type.h"
#include "platform/render/sprite.h"

namespace vz {

class AudioClip;
struct VideoClip;

// One question as the quiz shows it: its text, its medium by type, and the answers. The right
// answer is one of the options, and there are as many options as the screen has answer buttons
// (QuizDataScriptable refuses questions that are not so).
struct Question {
  std::string questionInfo;
  QuestionType questionType = QuestionType::TEXT;
  Sprite questionImage;                      // empty when the picture could not be decoded
  std::shared_ptr<AudioClip> audioClip;      // null when the clip is not there
  std::shared_ptr<const VideoClip> videoClip;
  std::vector<std::string> options;
  std::string correctAns;
};

}  // namespace vz
