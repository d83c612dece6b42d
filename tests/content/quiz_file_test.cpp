/*
 * Checks how the quiz file is turned into categories of questions, with the media paths placed
 * under the assets folder. The shipped quiz must read without a log line and have media that
 * exist. A question of the wrong shape is left out and logged, while a file that is no quiz at all
 * gives no result and a reason in the error text.
 */
#include "content/quiz_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(VZ_SOURCE_DIR) / "assets";

TEST(QuizFileTest, TheAppsQuizHasFortyQuestionsOfEveryKindWhoseMediaExist) {
  Log::Clear();
  std::string error;
  auto quiz = QuizFile::Load(kAssets / "Quiz" / "quiz.json", kAssets, error);
  ASSERT_TRUE(quiz) << error;
  EXPECT_TRUE(Log::Lines().empty()) << "every question of ours reads";
  EXPECT_TRUE(std::filesystem::is_regular_file(quiz->music)) << quiz->music;
  ASSERT_GE(quiz->categories.size(), 1u);
  const auto& questions = quiz->categories[0].questions;
  EXPECT_GE(questions.size(), 40u);
  // One counter for each question type, 0 to 3, checked at the end so that no kind is thinly
  // covered.
  int ofType[4] = {};
  std::set<std::string> texts;
  for (const QuizFile::Question& q : questions) {
    SCOPED_TRACE(q.info);
    // An assertion, because the type is used as an index into the four counters on the next line.
    ASSERT_TRUE(q.type >= 0 && q.type < 4);
    ++ofType[q.type];
    EXPECT_EQ(q.options.size(), 4u);
    EXPECT_NE(std::find(q.options.begin(), q.options.end(), q.correct), q.options.end());
    EXPECT_EQ(std::set<std::string>(q.options.begin(), q.options.end()).size(), q.options.size()) << "no option twice";
    // A slash in an option would suggest a path where the text of a button belongs.
    for (const std::string& option : q.options) EXPECT_EQ(option.find('/'), std::string::npos) << "names a button";
    if (q.type == 0)
      EXPECT_TRUE(q.medium.empty());
    else
      EXPECT_TRUE(std::filesystem::is_regular_file(q.medium)) << q.medium;
    // The text alone may repeat, as when one wording is asked about several pictures, so a
    // question counts as repeated only if its medium is the same too.
    texts.insert(q.info + q.medium.string());
  }
  EXPECT_EQ(texts.size(), questions.size()) << "no question twice";
  for (int type = 0; type < 4; ++type) EXPECT_GE(ofType[type], 5) << "type " << type;
}

TEST(QuizFileTest, AQuestionOfTheWrongShapeIsLeftOutWithOneLineNamingIt) {
  Log::Clear();
  // Nine entries, of which the first and the last are well formed; the seven between them each
  // have a different fault. The music path and the video of "Climbs out?" both try to leave the
  // assets folder, but only the question is dropped for it, the quiz itself being kept.
  const char* json = R"({"music": "../outside.ogg", "categories": [{"name": "c", "questions": [
    {"info": "Good?", "type": "text", "options": ["a", "b"], "correct": "a"},
    {"info": "No type?", "options": ["a"], "correct": "a"},
    {"info": "Odd type?", "type": "smell", "options": ["a"], "correct": "a"},
    {"info": "No picture?", "type": "image", "options": ["a"], "correct": "a"},
    {"info": "Climbs out?", "type": "video", "video": "../../etc/passwd", "options": ["a"], "correct": "a"},
    {"info": "Number option?", "type": "text", "options": ["a", 2], "correct": "a"},
    {"info": "No answer?", "type": "text", "options": ["a"]},
    "not even an object",
    {"info": "Sound!", "type": "audio", "audio": "Audio/Sounds/cool.ogg", "options": ["a"], "correct": "b"}
  ]}]})";
  std::string error;
  auto quiz = QuizFile::Parse(json, "/assets", error);
  ASSERT_TRUE(quiz) << error;
  EXPECT_TRUE(quiz->music.empty()) << "music from outside the assets is none";
  const auto& questions = quiz->categories[0].questions;
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].info, "Good?");
  // Type 2 is the audio kind, as the entry's "type" shows.
  EXPECT_EQ(questions[1].type, 2);
  EXPECT_EQ(questions[1].medium, std::filesystem::path("/assets/Audio/Sounds/cool.ogg"));
  EXPECT_EQ(questions[1].correct, "b") << "whether the answer is among the options is the game's check";
  auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 7u);
  // Questions are numbered from 1 and categories from 0. The entry that is not an object has no
  // text to quote, so only its number is expected. The order matters, since line i of the log is
  // compared with name i.
  const char* named[] = {"question 2 of category 0 (\"No type?\")", "question 3 of category 0 (\"Odd type?\")",
                         "question 4 of category 0 (\"No picture?\")", "question 5 of category 0 (\"Climbs out?\")",
                         "question 6 of category 0 (\"Number option?\")", "question 7 of category 0 (\"No answer?\")",
                         "question 8 of category 0 left out"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].level, LogLevel::Error);
    EXPECT_NE(lines[i].text.find(named[i]), std::string::npos) << lines[i].text;
  }
}

// Each case fails at a different stage: finding the file, its being a regular file, parsing it,
// and looking for the categories in JSON that is otherwise valid.
TEST(QuizFileTest, AFileThatIsNoQuizGivesNothingAndSaysWhy) {
  test::TempDir dir;
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is loaded.
  std::ofstream(dir.path / "broken.json") << "{\"categories\": [";
  std::ofstream(dir.path / "other.json") << "{\"questions\": []}";
  struct Case {
    const char* name;
    std::filesystem::path file;
    const char* why;
  };
  const Case cases[] = {
      {"missing", dir.path / "none.json", "none.json is missing"},
      {"a folder", dir.path, "is not a regular file"},
      {"cut short", dir.path / "broken.json", "the quiz is not valid JSON"},
      {"no categories", dir.path / "other.json", "the quiz has no categories"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(QuizFile::Load(c.file, dir.path, error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vz
