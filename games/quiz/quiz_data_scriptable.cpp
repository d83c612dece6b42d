/*
 * Turns one category of the quiz file into questions that can be asked. An entry is first checked
 * against the number of answer buttons and its own right answer, then copied, and its medium is
 * loaded by type. Refused entries are skipped, so the result keeps the file's order but may be
 * shorter, or empty.
 */
#include "games/quiz/quiz_data_scriptable.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/engine/log.h"
#include "platform/video/picture_decoder.h"
#include "platform/video/video_clip.h"

namespace vz {
namespace {

// Questions are counted from 1 in the log, the category as passed: index 0 of category 2 reads
// "Quiz question 1 of category 2".
std::string Name(int category, std::size_t index, const QuizFile::Question& q) {
  return "Quiz question " + std::to_string(index + 1) + " of category " + std::to_string(category) + " (\"" +
         q.info + "\")";
}

// The clip decoded now (this may run on a loading worker); null when it is missing or undecodable.
std::shared_ptr<AudioClip> ClipAt(const std::filesystem::path& file) {
  std::error_code ec;
  // With the error code a path that cannot be examined gives false instead of throwing, and so
  // counts as a missing clip.
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto clip = AudioClip::Deferred(file.stem().string(), file);
  return clip->LoadAudioData() ? clip : nullptr;
}

}  // namespace

QuizDataScriptable QuizDataScriptable::FromContent(const QuizFile::Category& category, int categoryIndex,
                                                   int answerButtons) {
  QuizDataScriptable data;
  for (std::size_t i = 0; i < category.questions.size(); ++i) {
    const QuizFile::Question& entry = category.questions[i];
    // QuizGameUI puts options on buttons by index, so a surplus option, possibly the right one,
    // would get no button, and a shortage would leave a button with its old caption.
    if (static_cast<int>(entry.options.size()) != answerButtons) {
      Log::Error(Name(categoryIndex, i, entry) + " refused: it has " + std::to_string(entry.options.size()) +
                 " options for " + std::to_string(answerButtons) + " answer buttons");
      continue;
    }
    // The comparison is exact, so "Paris" is not found in a list that has "paris".
    if (std::find(entry.options.begin(), entry.options.end(), entry.correct) == entry.options.end()) {
      Log::Error(Name(categoryIndex, i, entry) + " refused: its right answer \"" + entry.correct +
                 "\" is not among its options");
      continue;
    }
    Question question;
    question.questionInfo = entry.info;
    // The cast relies on the file's type values following the enum, from 0 for TEXT to 3 for
    // VIDEO.
    question.questionType = static_cast<QuestionType>(entry.type);
    question.options = entry.options;
    question.correctAns = entry.correct;
    std::string why;
    switch (question.questionType) {
      case QuestionType::IMAGE:
        if (auto picture = PictureDecoder::DecodeFile(entry.medium, why))
          question.questionImage = Sprite::FromPixels(std::move(picture), entry.medium.stem().string());
        else
          Log::Error(Name(categoryIndex, i, entry) + " is shown without its picture " + entry.medium.string() + " (" +
                     why + ")");
        break;
      case QuestionType::AUDIO:
        question.audioClip = ClipAt(entry.medium);
        if (!question.audioClip) {
          Log::Error(Name(categoryIndex, i, entry) + " is shown without its sound " + entry.medium.string());
        }
        break;
      case QuestionType::VIDEO:
        question.videoClip = VideoClip::FromFile(entry.medium);  // a video that fails says so when it plays
        break;
      case QuestionType::TEXT:
        break;
    }
    data.questions.push_back(std::move(question));
  }
  return data;
}

}  // namespace vz
