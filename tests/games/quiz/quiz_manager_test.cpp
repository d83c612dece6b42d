/*
 * Checks the rules of a quiz game from the start tap to the result: how questions are drawn, how
 * points, lives and time run, and what a finished game records and sends to the games service. A
 * game ends when the questions, the lives or the seconds run out, and each way out is tested by
 * itself. Most tests play through the fixture's taps and wait 0.45 s after an answer, just over
 * the 0.4 s pause, so the next question is up. The timer text and the score thresholds are checked
 * by calling the manager directly.
 */
#include "games/quiz/quiz_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/engine/log.h"
#include "tests/games/quiz/quiz_fixture.h"

namespace vz {
namespace {

using test::QuizFixture;
using test::TextQuestions;

TEST(QuizManager, TheStartButtonStartsAGameOnTheQuestionScreen) {
  QuizFixture f;
  EXPECT_EQ(f.manager->GameStatus(), GameStatus::NEXT);
  // Checked before the tap, so that the silence afterwards is known to come from the start of the
  // game.
  EXPECT_TRUE(f.music->isPlaying());
  f.TapStart();
  EXPECT_EQ(f.manager->GameStatus(), GameStatus::PLAYING);
  EXPECT_FALSE(f.mainMenu->activeSelf());
  EXPECT_TRUE(f.gamePanel->activeSelf());
  EXPECT_TRUE(f.topHolder->activeSelf());
  EXPECT_EQ(f.header->CurrentStateName(), "header_move_up");
  EXPECT_FALSE(f.music->isPlaying()) << "the menu music stops";
  EXPECT_EQ(f.manager->lifesRemaining, 3);
  EXPECT_EQ(f.manager->gameScore, 0);
  EXPECT_EQ(f.manager->questions.size(), 11u) << "the one on screen is no longer among them";
  EXPECT_FALSE(f.manager->selectedQuetion.questionInfo.empty());
}

TEST(QuizManager, EveryQuestionIsAskedOnceAndTheLastAnswerEndsTheGame) {
  for (bool lastRight : {true, false}) {
    SCOPED_TRACE(lastRight ? "last answer right" : "last answer wrong");
    QuizFixture f(TextQuestions(12));
    f.TapStart();
    std::set<std::string> asked;
    for (int i = 0; i < 12; ++i) {
      ASSERT_EQ(f.manager->GameStatus(), GameStatus::PLAYING) << i;
      // insert reports false for a text already in the set, which would mean a question drawn a
      // second time.
      EXPECT_TRUE(asked.insert(f.manager->selectedQuetion.questionInfo).second) << "asked twice";
      if (i < 11 || lastRight)
        f.AnswerRight();
      else
        f.AnswerWrong();
      if (i < 11) {
        EXPECT_EQ(f.ui->ScoreText()->text, "Score:" + std::to_string(50 * (i + 1)));
        f.t.Run(0.45);  // the next question comes 0.4 s later
      }
    }
    EXPECT_EQ(asked.size(), 12u);
    // No time is run after the last answer, so the game must end within the frame of that tap.
    EXPECT_EQ(f.manager->GameStatus(), GameStatus::NEXT) << "no question left";
    EXPECT_TRUE(f.gameOverPanel->activeSelf());
    // Each right answer is worth 50: 12 of them make 600, and 11 make 550.
    const int score = lastRight ? 600 : 550;
    EXPECT_EQ(f.gameOverScore->text, "Score: " + std::to_string(score));
    EXPECT_EQ(f.record->unlockedWhisper, 1);
  }
}

TEST(QuizManager, ThreeWrongAnswersEndTheGameAtOnceAndTurnTheLivesRedFromTheLast) {
  QuizFixture f;
  f.TapStart();
  const Color red{1, 0, 0, 1};
  for (int wrong = 1; wrong <= 3; ++wrong) {
    SCOPED_TRACE(wrong);
    f.AnswerWrong();
    EXPECT_EQ(f.manager->lifesRemaining, 3 - wrong);
    // After the first wrong answer only index 2 is red, after the second 1 and 2, after the third
    // all three.
    for (int life = 0; life < 3; ++life)
      EXPECT_EQ(f.lives[static_cast<std::size_t>(life)]->color, life >= 3 - wrong ? red : QuizFixture::kLife) << life;
    if (wrong < 3) f.t.Run(0.45);
  }
  EXPECT_EQ(f.manager->GameStatus(), GameStatus::NEXT) << "with time and questions left";
  EXPECT_FALSE(f.manager->questions.empty());
  // Two pauses of 0.45 s and a few frames have passed of the 90 s, so time cannot be what ended
  // the game.
  EXPECT_GT(f.manager->currentTime, 80);
  EXPECT_EQ(f.gameOverScore->text, "Score: 0");
  const std::string shown = f.manager->selectedQuetion.questionInfo;
  f.t.Run(1.0);
  EXPECT_EQ(f.manager->selectedQuetion.questionInfo, shown) << "no question after the end";
}

TEST(QuizManager, TheCountdownEndsTheGameEvenDuringThePauseBetweenQuestions) {
  {
    // The block destroys the first fixture before the second is built, as both set the data
    // directory and load a scene of their own.
    QuizFixture f(TextQuestions(12), 5);
    f.TapStart();
    f.t.Run(4.9);
    EXPECT_EQ(f.manager->GameStatus(), GameStatus::PLAYING);
    EXPECT_EQ(f.ui->TimerText()->text, "00:00") << "0.1 s left shows as no seconds";
    f.t.Run(0.2);
    EXPECT_EQ(f.manager->GameStatus(), GameStatus::NEXT);
    EXPECT_TRUE(f.gameOverPanel->activeSelf());
    // The buttons keep the names of the last question, so the helper still finds one to tap.
    f.AnswerRight();
    EXPECT_EQ(f.manager->gameScore, 0) << "answers are no longer taken";
  }
  QuizFixture f(TextQuestions(12), 2);
  f.TapStart();
  f.t.Run(1.8);
  f.AnswerRight();
  EXPECT_EQ(f.manager->gameScore, 50);
  const std::string answered = f.manager->selectedQuetion.questionInfo;
  // The answer fell at about 1.8 s, so the next question is due at 2.2 s, while the game's two
  // seconds are over before 2.1 s. The half second run further down goes past that due time.
  f.t.Run(0.3);  // time is up before the next question is due
  EXPECT_EQ(f.manager->GameStatus(), GameStatus::NEXT);
  EXPECT_EQ(f.gameOverScore->text, "Score: 50");
  f.t.Run(0.5);
  EXPECT_EQ(f.manager->selectedQuetion.questionInfo, answered) << "the next question never comes";
  EXPECT_EQ(f.games.requests.size(), 2u) << "one finished game: one step and one post";
}

TEST(QuizManager, TheTimerShowsMinutesAndSecondsWithoutSignOrHours) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // The fraction is cut, not rounded to the nearest second: 0.6 shows 00:00. Only a time within a
  // hair of the next second moves up, as 59.9996 does to 01:00. The sign is dropped, so -1.2 shows
  // 00:01, and so are whole hours: 3725 s is 1 h 2 min 5 s and shows 02:05.
  const Case cases[] = {
      {90, "01:30"},   {65, "01:05"},     {59.4f, "00:59"}, {59.9996f, "01:00"}, {1, "00:01"},
      {0.6f, "00:00"}, {0.4f, "00:00"},   {0, "00:00"},     {-0.3f, "00:00"},    {-1.2f, "00:01"},
      {-61.5f, "01:01"}, {3599.4f, "59:59"}, {3600, "00:00"}, {3725, "02:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuizManager::TimerText(c.seconds), c.shown) << c.seconds;
}

TEST(QuizManager, AFinishedGameCountsAndUnlocksByItsScore) {
  struct Case {
    int score;
    bool improvise, stronzo;
    std::vector<std::string> unlocks;
  };
  // Scores move in steps of 50, so 450 and 500 lie on either side of the first threshold and 750
  // and 800 of the second. The higher one also brings the unlock of the lower.
  const Case cases[] = {
      {0, false, false, {}},
      {450, false, false, {}},
      {500, true, false, {"achievement_know_it_all"}},
      {750, true, false, {"achievement_know_it_all"}},
      {800, true, true, {"achievement_know_it_all", "achievement_voskozarns_personal_stalker"}},
      {1200, true, true, {"achievement_know_it_all", "achievement_voskozarns_personal_stalker"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    QuizFixture f;
    // Starts from 3 so that adding one can be told from setting the value to 1.
    f.record->unlockedWhisper = 3;
    f.manager->SendScore(c.score);
    EXPECT_EQ(f.record->unlockedWhisper, 4);
    EXPECT_EQ(f.manager->unlockedWhisper, 4);
    EXPECT_EQ(f.record->unlockedImprovise, c.improvise);
    EXPECT_EQ(f.manager->unlockedImprovise, c.improvise);
    EXPECT_EQ(f.record->unlockWhatsUpStronzo, c.stronzo);
    // The increment comes first and the score last, with the unlocks between them, hence the 2
    // added here and the i + 1 below.
    ASSERT_EQ(f.games.requests.size(), c.unlocks.size() + 2);
    EXPECT_EQ(f.games.requests.front().kind, "increment");
    EXPECT_EQ(f.games.requests.front().id, "achievement_multiple_tester");
    EXPECT_EQ(f.games.requests.front().amount, 1);
    for (std::size_t i = 0; i < c.unlocks.size(); ++i) {
      EXPECT_EQ(f.games.requests[i + 1].kind, "unlock");
      EXPECT_EQ(f.games.requests[i + 1].id, c.unlocks[i]);
    }
    EXPECT_EQ(f.games.requests.back().kind, "score");
    EXPECT_EQ(f.games.requests.back().id, "leaderboard_slappers_quiz_records");
    EXPECT_EQ(f.games.requests.back().amount, c.score);
  }
}

TEST(QuizManager, TenAndSixteenRightAnswersUnlockTheirSounds) {
  for (int right : {10, 16}) {
    SCOPED_TRACE(right);
    // Twenty questions cover 16 right and 3 wrong answers with one to spare, so it is the lost
    // lives that end the game. The scores are 10 * 50 = 500 and 16 * 50 = 800, exactly the two
    // thresholds.
    QuizFixture f(TextQuestions(20));
    f.TapStart();
    for (int i = 0; i < right; ++i) {
      f.AnswerRight();
      f.t.Run(0.45);
    }
    for (int i = 0; i < 3; ++i) {
      f.AnswerWrong();
      f.t.Run(0.45);
    }
    EXPECT_EQ(f.gameOverScore->text, "Score: " + std::to_string(50 * right));
    EXPECT_TRUE(f.record->unlockedImprovise);
    EXPECT_EQ(f.record->unlockWhatsUpStronzo, right == 16);
  }
}

TEST(QuizManager, BackLeavesThroughTheLoadingScreen) {
  QuizFixture f;
  f.manager->Back();
  // The scene is looked at after a frame, which gives the requested change time to happen; the
  // fixture has registered the loading scene under this name.
  f.t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen");
}

}  // namespace
}  // namespace vz
