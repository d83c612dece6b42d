/*
 * Opens the leaderboard and achievements screen over a small scene and plays the games service by
 * hand. Each show call leaves a recorded load holding a callback; the test calls it with a page or
 * list, runs a frame and looks up the built objects by path. The tests cover the highlighted
 * player, late and failed answers, achievement progress, and closing the screen, which must give
 * the scene its back key again.
 */
#include "online/games_service_screen.h"

#include <gtest/gtest.h>

#include "app/back_button.h"
#include "online/play_games_controller.h"
#include "platform/engine/engine.h"
#include "platform/render/canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/online/recording_games_service.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// The board identifiers as the games service receives them, compared with the first half of each
// recorded load.
constexpr const char* kEvade = "leaderboard_slappers_hall_of_fame";
constexpr const char* kPuzzle = "leaderboard_slappers_puzzle_solvers";

// Any scene with a UI root and a back key, as the game scenes have.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Load([this](Scene& scene) {
      scene.CreateObject("canvas").AddComponent<Canvas>();
      back = &scene.CreateObject("backKey").AddComponent<BackButton>();
    });
  }
  GameObject* Find(const std::string& path) { return SceneManager::GetActiveScene()->Find(path); }
  // Returns a marker instead of following a null pointer, so a failed comparison names what was
  // absent, such as "<entry1/name missing>".
  std::string TextOf(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<" + path + " missing>";
  }
  static LeaderboardPage Page(std::vector<LeaderboardEntry> entries, std::optional<LeaderboardEntry> player) {
    LeaderboardPage page;
    page.loaded = true;
    page.name = "Slappers Hall of Fame";
    // The size is read before the entries are moved out. With two entries the total is 12; read
    // after the move, the size could no longer be relied on.
    page.total = static_cast<long>(entries.size()) + 10;
    page.entries = std::move(entries);
    page.player = player;
    return page;
  }

  test::TestEngine t;
  test::RecordingGamesService games;
  Ref<BackButton> back;
};

TEST_F(ScreenTest, ALeaderboardListsTheTopAndHighlightsThePlayerWhereverItRanks) {
  PlayGamesController::ShowLeaderboardUI();
  ASSERT_NE(GamesServiceScreen::Current(), nullptr);
  ASSERT_EQ(games.leaderboardLoads.size(), 1u);
  EXPECT_EQ(games.leaderboardLoads[0].first, kEvade);
  EXPECT_EQ(TextOf("gamesServiceScreen/status"), "Loading\u2026");
  EXPECT_FALSE(back->enabled) << "the scene's back key rests under the screen";

  // The second number is the rank and the last one the score. The player, ranked 7, is not among
  // the two listed entries, so the row appears below them as "#7".
  const LeaderboardEntry first{1, 1, "Ana", 90}, second{2, 2, "Bo", 80}, me{3, 7, "Me", 12};
  games.leaderboardLoads[0].second(Page({first, second}, me));
  t.Frame();
  EXPECT_EQ(TextOf("gamesServiceScreen/title"), "Slappers Hall of Fame");
  EXPECT_EQ(TextOf("entry1/name"), "Ana");
  EXPECT_EQ(TextOf("entry2/score"), "80");
  EXPECT_NE(Find("yourRank"), nullptr) << "ranked below the top: shown under it";
  EXPECT_EQ(TextOf("playerEntry/rank"), "#7");
  EXPECT_EQ(TextOf("playerEntry/name"), "Me (you)");
  const Color highlighted = Find("playerEntry")->GetComponent<Image>()->color;
  EXPECT_NE(highlighted, Find("entry1")->GetComponent<Image>()->color);

  // Another tab loads its board; the player within the top is highlighted in place.
  GamesServiceScreen::ShowLeaderboard(kPuzzle);
  ASSERT_EQ(games.leaderboardLoads.size(), 2u);
  EXPECT_EQ(games.leaderboardLoads[1].first, kPuzzle);
  // The same player, now ranked first and also part of the listed entries, so no separate row is
  // needed.
  const LeaderboardEntry top{3, 1, "Me", 21};
  games.leaderboardLoads[1].second(Page({top, first}, top));
  t.Frame();
  EXPECT_EQ(TextOf("playerEntry/score"), "21");
  EXPECT_EQ(Find("yourRank"), nullptr);
  // Row names follow the position in the list, not the rank in the entry: Ana still carries rank 1
  // but stands second, so her row is entry2. The player's row is named playerEntry in either
  // place.
  EXPECT_EQ(TextOf("entry2/name"), "Ana");
  EXPECT_EQ(Find("gamesServiceScreen/tabs/tabPuzzle")->GetComponent<Image>()->color,
            Find("gamesServiceScreen/closeButton")->GetComponent<Image>()->color)
      << "the board's tab in the accent";
}

// Both loads are open at once, and the first is answered only after the second board was asked
// for. Its entry must not appear, since the screen now belongs to the other board.
TEST_F(ScreenTest, AnAnswerForAnEarlierBoardIsDroppedAndAFailureIsSaid) {
  GamesServiceScreen::ShowLeaderboard(kEvade);
  GamesServiceScreen::ShowLeaderboard(kPuzzle);
  ASSERT_EQ(games.leaderboardLoads.size(), 2u);
  games.leaderboardLoads[0].second(Page({{1, 1, "Stale", 99}}, std::nullopt));
  t.Frame();
  EXPECT_EQ(Find("entry1"), nullptr);
  LeaderboardPage failed;
  // The screen shows a fixed sentence rather than this error text. The status is read without
  // running a frame, so it must change within the callback.
  failed.error = "Couldn't connect to server";
  games.leaderboardLoads[1].second(failed);
  EXPECT_EQ(TextOf("gamesServiceScreen/status"), "The games service cannot be reached");
}

TEST_F(ScreenTest, TheAchievementsListShowsEachWithItsProgress) {
  PlayGamesController::ShowAchievementsUI();
  ASSERT_EQ(games.achievementLoads.size(), 1u);
  EXPECT_FALSE(Find("gamesServiceScreen/tabs")->activeSelf());
  AchievementList list;
  list.loaded = list.signedIn = true;
  // The two numbers are the steps needed and the steps done, so 10 and 3 read "3 / 10". With no
  // steps needed, the row says only Unlocked or Locked.
  list.achievements = {{"achievement_slap", "Slap!", "Use the holy slap.", 0, 0, true, nullptr},
                       {"achievement_long_time_slapper", "Long Time Slapper", "Ten days.", 10, 3, false, nullptr},
                       {"achievement_noob", "Noob", "Score 1 or less.", 0, 0, false, nullptr}};
  games.achievementLoads[0](list);
  t.Frame();
  EXPECT_EQ(TextOf("gamesServiceScreen/status"), "1 of 3 unlocked");
  EXPECT_EQ(TextOf("achievement_slap/progress"), "Unlocked");
  EXPECT_EQ(TextOf("achievement_long_time_slapper/progress"), "3 / 10");
  EXPECT_EQ(TextOf("achievement_noob/progress"), "Locked");
  EXPECT_EQ(TextOf("achievement_noob/description"), "Score 1 or less.");

  // The list is still loaded and holds the same achievements, but a signed-out player gets the
  // request to sign in instead of the unlocked count.
  list.signedIn = false;
  PlayGamesController::ShowAchievementsUI();
  games.achievementLoads[1](list);
  EXPECT_EQ(TextOf("gamesServiceScreen/status"), "Sign in to unlock achievements");
}

TEST_F(ScreenTest, TheBackKeyOrTheCloseButtonClosesItAndGivesTheSceneItsBackKey) {
  // Each pass opens the screen anew and closes it in another way, so a pass that failed to close
  // it would also disturb the next.
  for (const char* how : {"back key", "close button", "shade"}) {
    SCOPED_TRACE(how);
    PlayGamesController::ShowAchievementsUI();
    t.Frame();
    ASSERT_NE(GamesServiceScreen::Current(), nullptr);
    if (std::string(how) == "back key") {
      // Queued input is handled by a frame, so the press is followed by one before the screen is
      // checked.
      t.engine().input().QueueKey(Key::Escape, true);
      t.Frame();
      // The release waits in the queue until a later frame, so the key does not stay down for the
      // next pass.
      t.engine().input().QueueKey(Key::Escape, false);
    } else {
      Find(std::string("gamesServiceScreen/") + (std::string(how) == "shade" ? "shade" : "closeButton"))
          ->GetComponent<Button>()
          ->onClick.Invoke();
      t.Frame();
    }
    EXPECT_EQ(GamesServiceScreen::Current(), nullptr);
    EXPECT_TRUE(back->enabled);
  }
}

}  // namespace
}  // namespace vz
