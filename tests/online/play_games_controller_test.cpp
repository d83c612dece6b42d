/*
 * Checks what PlayGamesController's static functions send to the games service and what they log
 * about it. The recording service keeps each request with its callback, so a test first looks at
 * what was sent and then calls the callback itself to choose the outcome. Log lines are counted
 * exactly, which is why the log is cleared before each scenario. The service in use is whichever
 * one is installed at the time, and the tests without a service or with a second one rest on that.
 */
#include "online/play_games_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "online/gpgs_ids.h"
#include "platform/engine/log.h"
#include "tests/online/recording_games_service.h"

namespace vz {
namespace {

// GoogleTest builds a new fixture for each test, so each one gets a newly installed service with
// no requests, and the success lines of one test do not silence those of the next.
class PlayGamesControllerTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so lines left by an earlier test would upset the exact
  // counts.
  void SetUp() override { Log::Clear(); }
  test::RecordingGamesService service;
};

TEST_F(PlayGamesControllerTest, EachBoardPostsToItsLeaderboardAndLogsTheOutcome) {
  struct Case {
    std::function<void(std::int64_t)> post;
    const char* leaderboard;
  };
  const Case cases[] = {
      {PlayGamesController::PostToLeaderboard, "leaderboard_slappers_hall_of_fame"},
      {PlayGamesController::PostToLeaderboardPuzzle, "leaderboard_slappers_puzzle_solvers"},
      {PlayGamesController::PostToLeaderboardQuiz, "leaderboard_slappers_quiz_records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaderboard);
    // Both outcomes run for each board, six passes in all. Log and requests are emptied each time
    // so that index 0 and a count of one always mean the current pass.
    for (bool success : {true, false}) {
      Log::Clear();
      service.requests.clear();
      c.post(5'000'000'000);  // past 32 bits
      ASSERT_EQ(service.requests.size(), 1u);
      EXPECT_EQ(service.requests[0].kind, "score");
      EXPECT_EQ(service.requests[0].id, c.leaderboard);
      // Cut to 32 bits the score would arrive as 705,032,704, so this catches a narrower type
      // anywhere on the way.
      EXPECT_EQ(service.requests[0].amount, 5'000'000'000);
      EXPECT_TRUE(Log::Lines().empty());  // nothing until the service answers
      service.requests[0].done(success);
      ASSERT_EQ(Log::Lines().size(), 1u);
      EXPECT_EQ(Log::Lines()[0].level, success ? LogLevel::Info : LogLevel::Error);
      EXPECT_EQ(Log::Lines()[0].text,
                success ? "Posted new score to leaderboard" : "Unable to post new score to leaderboard");
    }
  }
}

TEST_F(PlayGamesControllerTest, AnUnlockLogsOnSuccessAndNothingOnFailure) {
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_zarn);
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_slap);
  ASSERT_EQ(service.requests.size(), 2u);
  EXPECT_EQ(service.requests[0].kind, "unlock");
  EXPECT_EQ(service.requests[0].id, "achievement_zarn");
  service.requests[0].done(true);
  // The failure must add no line, which the count of one below confirms.
  service.requests[1].done(false);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].text, "Achievement achievement_zarn unlocked successfuly.");
}

// Some callers report an unlock every frame: the success line comes once a run per achievement,
// while each report still reaches the service.
TEST_F(PlayGamesControllerTest, AnUnlocksSuccessLineIsLoggedOnceARunPerAchievement) {
  for (int frame = 0; frame < 60; ++frame) {
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_lord_of_the_memes);
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_i_love_bass);
  }
  // Two requests in each of 60 frames: even indexes belong to lord_of_the_memes and odd ones to
  // i_love_bass.
  ASSERT_EQ(service.requests.size(), 120u);
  // With index 0 failed, the first success is index 1, i_love_bass, and index 2 follows for
  // lord_of_the_memes. The lines below are therefore in the opposite order to the calls.
  service.requests[0].done(false);  // a failure logs nothing and does not count
  for (std::size_t i = 1; i < service.requests.size(); ++i) service.requests[i].done(true);
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_EQ(Log::Lines()[0].text, "Achievement achievement_i_love_bass unlocked successfuly.");
  EXPECT_EQ(Log::Lines()[1].text, "Achievement achievement_lord_of_the_memes unlocked successfuly.");

  // Takes over while the fixture's service is still alive, so the next unlock lands here and its
  // success line may appear again.
  test::RecordingGamesService nextRun;  // another service: another run
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_i_love_bass);
  nextRun.requests[0].done(true);
  EXPECT_EQ(Log::Lines().size(), 3u);
}

TEST_F(PlayGamesControllerTest, AnIncrementAddsItsStepsAndIgnoresTheOutcome) {
  PlayGamesController::IncrementAchievement(GPGSIds::achievement_true_slapper, 3);
  ASSERT_EQ(service.requests.size(), 1u);
  EXPECT_EQ(service.requests[0].kind, "increment");
  EXPECT_EQ(service.requests[0].id, "achievement_true_slapper");
  EXPECT_EQ(service.requests[0].amount, 3);
  // An increment may come with an empty callback, since its outcome is ignored, and calling an
  // empty std::function throws.
  if (service.requests[0].done) service.requests[0].done(false);
  EXPECT_TRUE(Log::Lines().empty());
}

// Uses no fixture, because the fixture would install a service. The log has to be cleared by hand
// for the same reason.
TEST(PlayGamesControllerWithoutServiceTest, RequestsGoNowhereWhenNoServiceIsInstalled) {
  Log::Clear();
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_repeat_offender);
  PlayGamesController::IncrementAchievement(GPGSIds::achievement_true_slapper, 1);
  PlayGamesController::PostToLeaderboardQuiz(800);
  EXPECT_TRUE(Log::Lines().empty());
  test::RecordingGamesService later;
  PlayGamesController::PostToLeaderboardQuiz(800);
  // A count of two would mean that the earlier score had been kept and sent late.
  EXPECT_EQ(later.requests.size(), 1u) << "only what was asked while it is installed reaches it";
}

// Each game's leaderboard button names its own board; nothing goes to the service as a report.
// (With no scene to draw on, the screen itself says so in a second line.)
TEST_F(PlayGamesControllerTest, ALeaderboardScreenRequestNamesItsBoard) {
  struct Case {
    std::function<void()> show;
    const char* leaderboard;
  };
  const Case cases[] = {
      {PlayGamesController::ShowLeaderboardUIPuzzle, "leaderboard_slappers_puzzle_solvers"},
      {PlayGamesController::ShowLeaderboardUIQuiz, "leaderboard_slappers_quiz_records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaderboard);
    Log::Clear();
    c.show();
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[0].text, std::string("Leaderboard screen requested: ") + c.leaderboard);
    EXPECT_EQ(Log::Lines()[1].text, "The games service's screen needs a UI in the active scene");
    // Showing a board must not post a score, and without a UI it does not get as far as loading a
    // page either.
    EXPECT_TRUE(service.requests.empty());
    EXPECT_TRUE(service.leaderboardLoads.empty());
  }
}

}  // namespace
}  // namespace vz
