/*
 * Checks the manager's part in the puzzle: cycling the card back, which updates the record, the
 * manager and level 1 together, and leaving or restarting through a loading screen. The scene
 * change is seen one frame after the call.
 */
#include "games/puzzle/game2_manager.h"

#include <gtest/gtest.h>

#include "tests/games/puzzle/puzzle_fixture.h"

namespace vz {
namespace {

using test::PuzzleFixture;

TEST(Game2Manager, TheCardBackGoesRoundTheThreeSkinsAndRepaintsLevelOne) {
  struct Case {
    int from, to;
  };
  // The order is 0, 1, 2 and back to 0. Stored values outside that range, such as 7 or -3, also
  // lead to 0.
  const Case cases[] = {{0, 1}, {1, 2}, {2, 0}, {7, 0}, {-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    PuzzleFixture f([&](PlayerPrefsManager& r) { r.skin2 = c.from; });
    f.manager->ChangeSkin();
    EXPECT_EQ(f.record->skin2, c.to);
    EXPECT_EQ(f.manager->skin, c.to);
    EXPECT_EQ(f.Level(0).skin, c.to);
    EXPECT_EQ(f.CardImage(0, 3).sprite, Sprite::FromFile("Puzzle/back" + std::to_string(c.to) + ".png"));
  }
}

TEST(Game2Manager, ChangingTheBackOftenKeepsTheLevelAtItsSizeSoTheLevelsStillFollow) {
  PuzzleFixture f;
  // Seven steps through three skins end on 7 mod 3 = 1. The level must still hold 8 cards, because
  // repeated entries would keep it from being finished.
  for (int i = 0; i < 7; ++i) f.Tap(f.skinButton->gameObject());
  EXPECT_EQ(f.record->skin2, 1);
  EXPECT_EQ(f.Level(0).btns.size(), 8u);
  f.manager->ChangeSkin();  // to 2: locked; and back to 0
  f.manager->ChangeSkin();
  f.Tap(*f.startButton);
  f.PlayLevel(0);
  EXPECT_EQ(f.ActiveLevel(), 1);
}

TEST(Game2Manager, BackLeavesThroughTheLoadingScreenAndRestartLoadsAFreshPuzzle) {
  {
    PuzzleFixture f;
    f.manager->Back();
    f.t.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen");
  }
  PuzzleFixture f;
  f.manager->Restart();
  f.t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen 3");
}

}  // namespace
}  // namespace vz
