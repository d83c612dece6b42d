#pragma once

#include <vector>

#include "content/quiz_file.h"
#include "games/quiz/question.h"

namespace vz {

// One category's questions, ready to be asked: made from the quiz file's category, with each
// question's medium found (a picture and a clip decoded, a video named). Touches no scene object,
// so a loading worker may make it.
struct QuizDataScriptable {
  std::vector<Question> questions;

  // Questions that break the game's rule (not exactly `answerButtons` options, or a right answer
  // that is not among them) are refused with one error line naming the question. A picture that
  // does not decode or a clip that is not there leaves the question without its medium, with one
  // line too: it is still asked.
  static QuizDataScriptable FromContent(const QuizFile::Category& category, int categoryIndex, int answerButtons);
};

}  // namespace vz
