/*
 * Checks how quiz content turns into playable questions, first with a handmade category that mixes
 * sound and faulty entries, then with the app's own quiz file. The conversion reports trouble
 * through the shared log, so each test clears the log before converting and reads it afterwards.
 * An entry that cannot be answered is dropped, while one that merely lacks its medium is kept and
 * asked without it.
 */
#include "games/quiz/quiz_data_scriptable.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/engine/log.h"
#include "platform/render/pixel_picture.h"
#include "platform/video/video_clip.h"
#include "tests/games/quiz/quiz_fixture.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(VZ_SOURCE_DIR) / "assets";

// The type is the number used in the quiz file; in the entries below 0 goes with text alone, 1
// with a picture, 2 with a sound and 3 with a video.
QuizFile::Question Entry(std::string info, int type, std::filesystem::path medium, std::vector<std::string> options,
                         std::string correct) {
  return {std::move(info), type, std::move(medium), std::move(options), std::move(correct)};
}

TEST(QuizDataScriptable, BrokenQuestionsAreRefusedWithALineEachAndTheRestArePlayed) {
  test::TempDir dir;
  // This file exists but cannot be decoded, while none.ogg further down does not exist at all, so
  // both ways of losing a medium are covered.
  std::ofstream(dir.path / "broken.png") << "not a picture";
  const std::vector<std::string> four = {"a", "b", "c", "d"};
  QuizFile::Category category;
  category.questions = {
      Entry("Three?", 0, {}, {"a", "b", "c"}, "a"),
      Entry("Fine text?", 0, {}, four, "b"),
      Entry("Five?", 0, {}, {"a", "b", "c", "d", "e"}, "a"),
      Entry("Answer elsewhere?", 0, {}, four, "z"),
      Entry("Picture?", 1, kAssets / "Quiz" / "Pictures" / "logo.png", four, "a"),
      Entry("Broken picture?", 1, dir.path / "broken.png", four, "a"),
      Entry("Sound?", 2, kAssets / "Audio" / "Sounds" / "cool.ogg", four, "c"),
      Entry("No sound?", 2, dir.path / "none.ogg", four, "c"),
      Entry("Video?", 3, kAssets / "Quiz" / "Videos" / "epic_logo.webm", four, "d"),
  };
  Log::Clear();
  // The 0 and the 4 return in the log lines as the category and the number of answer buttons. Of
  // nine entries three are refused, for three options, five options and an answer not among the
  // options, which leaves six.
  QuizDataScriptable data = QuizDataScriptable::FromContent(category, 0, 4);
  ASSERT_EQ(data.questions.size(), 6u);
  const char* kept[] = {"Fine text?", "Picture?", "Broken picture?", "Sound?", "No sound?", "Video?"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(data.questions[i].questionInfo, kept[i]);
  EXPECT_EQ(data.questions[0].correctAns, "b");
  ASSERT_TRUE(data.questions[1].questionImage.pixels);
  EXPECT_EQ(data.questions[1].questionImage.pixels->width(), 540);
  EXPECT_TRUE(data.questions[2].questionImage.Empty()) << "asked without its picture";
  ASSERT_TRUE(data.questions[3].audioClip);
  EXPECT_GT(data.questions[3].audioClip->length(), 0.1);
  EXPECT_FALSE(data.questions[4].audioClip);
  ASSERT_TRUE(data.questions[5].videoClip);
  EXPECT_EQ(data.questions[5].videoClip->name, "epic_logo");
  EXPECT_EQ(data.questions[5].questionType, QuestionType::VIDEO);

  // Five lines: three refusals and two lost media. They number the questions from 1 in the order
  // of the file, refused ones included, so "Broken picture?" is question 6 there but index 2 in
  // the result.
  const auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 5u);
  const char* named[] = {"question 1 of category 0 (\"Three?\") refused: it has 3 options for 4 answer buttons",
                         "question 3 of category 0 (\"Five?\") refused: it has 5 options for 4 answer buttons",
                         "question 4 of category 0 (\"Answer elsewhere?\") refused: its right answer \"z\"",
                         "question 6 of category 0 (\"Broken picture?\") is shown without its picture",
                         "question 8 of category 0 (\"No sound?\") is shown without its sound"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i].level, LogLevel::Error);
    EXPECT_NE(lines[i].text.find(named[i]), std::string::npos) << lines[i].text;
  }
}

TEST(QuizDataScriptable, TheAppsQuizIsPlayedWhole) {
  Log::Clear();
  std::string error;
  auto quiz = QuizFile::Load(kAssets / "Quiz" / "quiz.json", kAssets, error);
  ASSERT_TRUE(quiz) << error;
  QuizDataScriptable data = QuizDataScriptable::FromContent(quiz->categories[0], 0, 4);
  EXPECT_EQ(data.questions.size(), quiz->categories[0].questions.size());
  // The message is built only when the check fails, and then there is at least one line for
  // front() to return.
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front().text;
  // A question that lost its medium still counts in the size compared above, so pictures and
  // sounds are looked at one by one.
  for (const Question& q : data.questions) {
    SCOPED_TRACE(q.questionInfo);
    if (q.questionType == QuestionType::IMAGE) {
      EXPECT_FALSE(q.questionImage.Empty());
    }
    if (q.questionType == QuestionType::AUDIO) {
      EXPECT_TRUE(q.audioClip);
    }
  }
}

}  // namespace
}  // namespace vz
