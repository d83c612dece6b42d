/*
 * Presses the buttons that lead from the evade game to the online services and checks the
 * requests, log lines and record that result. Posting takes the score and level flags from Main's
 * static members, sends an amount to the leaderboard, counts the post in the record and starts a
 * new game without waiting for the answer.
 */
#include "games/evade/ui_controller.h"

#include <gtest/gtest.h>

#include "online/gpgs_ids.h"
#include "platform/engine/log.h"
#include "tests/games/evade/evade_fixture.h"

namespace vz {
namespace {

using EvadePost = test::EvadeTest;

TEST_F(EvadePost, ScoresOfTheTopBandAreOnlyPostedWithEveryLevelsFlag) {
  struct Case {
    int score;
    bool level2, level3, level4;
    std::int64_t posted;
  };
  // Up to 56 the score is posted as it is, whatever the flags. From 57 on all three flags must be
  // set, otherwise 0 is sent: 57 with any one flag missing posts 0. A request goes out in each
  // case.
  const Case cases[] = {
      {56, false, false, false, 56}, {56, true, true, false, 56}, {57, true, true, true, 57},
      {57, true, true, false, 0},    {57, false, true, true, 0},  {57, true, false, true, 0},
      {100, true, true, true, 100},  {99, false, false, false, 0}, {0, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    record->timesScoreWasSent = 3;
    games.requests.clear();
    Log::Clear();
    Main::scoreint = c.score;
    Main::levelChecker2 = c.level2;
    Main::levelChecker3 = c.level3;
    Main::levelChecker4 = c.level4;
    // Switched on first, so that finding it off afterwards shows that posting hides it.
    game->endGameEffect->SetActive(true);
    // Noted before the press, because the new game is recognised by this count rising by one.
    int builds = gameBuilds;
    post->OnButtonPostToLeaderboard();
    EXPECT_TRUE(Log::Contains("Posting score to leaderboard"));
    EXPECT_EQ(post->score, c.score);
    EXPECT_EQ(post->check3, c.level4);
    EXPECT_FALSE(game->endGameEffect->activeSelf());
    ASSERT_EQ(games.requests.size(), 1u);
    EXPECT_EQ(games.requests[0].kind, "score");
    EXPECT_EQ(games.requests[0].id, GPGSIds::leaderboard_slappers_hall_of_fame);
    EXPECT_EQ(games.requests[0].amount, c.posted);
    EXPECT_EQ(record->timesScoreWasSent, 4);
    EXPECT_EQ(post->numberOfTimesScoreWasSent, 4);
    games.requests[0].done(false);  // the post fails: the game goes on regardless
    t.Frame();
    EXPECT_EQ(gameBuilds, builds + 1) << "a new game, at once";
    EXPECT_EQ(record->timesScoreWasSent, 4);
  }
}

TEST_F(EvadePost, TheOtherButtonsOpenTheServicesScreens) {
  Log::Clear();
  post->OnButtonShowLeaderboard();
  post->OnButtonShowAchievements();
  // The buttons' own lines, and the evade board named for the screen (which this small scene
  // has no canvas to show).
  std::vector<std::string> lines;
  // rfind with position 0 matches only at the start of the text, so this keeps the lines beginning
  // with either phrase and drops other logging.
  for (const LogLine& line : Log::Lines())
    if (line.text.rfind("Showing", 0) == 0 || line.text.rfind("Leaderboard screen", 0) == 0) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Showing leaderboard",
                                             "Leaderboard screen requested: leaderboard_slappers_hall_of_fame",
                                             "Showing Achievements"}));
}

}  // namespace
}  // namespace vz
