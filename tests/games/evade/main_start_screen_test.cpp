/*
 * Checks the evade start screen: choosing skins and their locks, the rewards for posts and
 * restarts, the opening animation and the scene changes. Tests set values in the shared record or
 * call Main's button methods, let frames pass where the change needs them, and then read the
 * visible objects, the labels and the recorded requests. After a reload they go on through the
 * fixture's pointers, which by then belong to the new scene.
 */
#include <gtest/gtest.h>

#include "online/gpgs_ids.h"
#include "platform/engine/log.h"
#include "tests/games/evade/evade_fixture.h"

namespace vz {
namespace {

using EvadeStartScreen = test::EvadeTest;

TEST_F(EvadeStartScreen, EachSkinShowsItsPictureAndALockedOneItsPadlockAndHint) {
  struct Case {
    int skin, unlocked;
    const char* padlock;  // shown, or none
    bool joystick;
    const char* hint;
  };
  const Case cases[] = {
      {0, 0, nullptr, true, "DRAG TO START"},
      {1, 0, "lockedImage1", false, "TAP THE LOCK AND WATCH A VIDEO TO UNLOCK"},
      {1, 1, nullptr, true, "DRAG TO START"},
      {2, 0, "lockedImage2", false, "BEAT SCORE OF 40 TO UNLOCK"},
      {2, 3, nullptr, true, "DRAG TO START"},
      {3, 0, "lockedImage3", false, "TAP THE LOCK AND WATCH A VIDEO TO UNLOCK"},
      {3, 1, nullptr, true, "DRAG TO START"},
      {4, 0, nullptr, true, "DRAG TO START"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skin " << c.skin << " unlocked " << c.unlocked);
    // The cases share one record, so an unlock from the case before must be cleared first.
    for (int* field : {&record->unlocked1, &record->unlocked2, &record->unlocked3}) *field = 0;
    // Indexed by skin number. Skins 0 and 4 have no unlock field, and the range check below keeps
    // the null at 0 from being written through.
    int* unlock[4] = {nullptr, &record->unlocked1, &record->unlocked2, &record->unlocked3};
    if (c.skin >= 1 && c.skin <= 3) *unlock[c.skin] = c.unlocked;
    game->LoadPlayerSkin(c.skin);
    EXPECT_EQ(game->currentSkin, c.skin);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Shown("player/playerImage" + std::to_string(i)), i == c.skin);
      EXPECT_EQ(Shown("player/back" + std::to_string(i)), i == c.skin);
    }
    for (const char* padlock : {"lockedImage1", "lockedImage2", "lockedImage3"})
      EXPECT_EQ(Shown(std::string("ui/") + padlock), c.padlock && std::string(c.padlock) == padlock) << padlock;
    EXPECT_EQ(Shown("ui/joystick"), c.joystick);
    EXPECT_EQ(Object("ui/dragToStart").GetComponent<Text>()->text, c.hint);
  }
  game->LoadPlayerSkin(9);
  EXPECT_EQ(game->currentSkin, 0) << "any other value counts as 0";
  EXPECT_TRUE(Shown("player/playerImage0"));
}

TEST_F(EvadeStartScreen, TheSkinButtonCyclesThroughTheSkinsAndStoresTheChoiceLockedOrNot) {
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    game->ChangePlayerSkin();
    seen.push_back(record->skin);
    EXPECT_EQ(game->activePlayerSkin, record->skin);
  }
  // The sixth press shows the wrap: after 4 comes 0, then 1 again.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  EXPECT_FALSE(Shown("ui/joystick")) << "skin 1 is chosen although locked";

  // A skin the list does not have, from a damaged record, shows as 0 and the button goes on to 1.
  record->skin = 7;
  LoadGame();
  EXPECT_EQ(game->currentSkin, 0);
  game->ChangePlayerSkin();
  EXPECT_EQ(record->skin, 1);
}

TEST_F(EvadeStartScreen, AnUnlockEarnedOnTheStartScreenShowsOnTheNextFrame) {
  record->skin = 3;
  // `record` is a new component after this, so the 3 has to come back from the stored record for
  // skin 3's padlock to show.
  LoadGame();
  EXPECT_FALSE(Shown("ui/joystick"));
  EXPECT_TRUE(Shown("ui/lockedImage3"));
  record->unlocked3 = 1;  // the rewarded video's reward
  t.Frame();
  EXPECT_TRUE(Shown("ui/joystick"));
  EXPECT_FALSE(Shown("ui/lockedImage3"));
  EXPECT_EQ(Object("ui/dragToStart").GetComponent<Text>()->text, "DRAG TO START");
}

TEST_F(EvadeStartScreen, PostsAndRestartsEarnThePortraitAndTheStickersReportedOnEveryFrame) {
  struct Case {
    int times;
    bool portrait, stickers;
  };
  // The counts lie on both sides of the two limits: the portrait comes at 25 and the stickers at
  // 35.
  const Case cases[] = {{24, false, false}, {25, true, false}, {34, true, false}, {35, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.times);
    record->timesScoreWasSent = c.times;
    // Drops what earlier frames reported, so that the list below holds this case's frames and
    // nothing else.
    games.requests.clear();
    t.Run(0.05);  // three frames
    EXPECT_EQ(game->numberOfTimesScoreWasSent, c.times);
    EXPECT_EQ(Shown("ui/lovePortrait"), c.portrait);
    EXPECT_EQ(Shown("ui/stickers"), c.stickers);
    std::vector<std::string> frame;
    if (c.portrait) frame.push_back(GPGSIds::achievement_i_love_bass);
    if (c.stickers) frame.push_back(GPGSIds::achievement_get_some_stickers);
    std::vector<std::string> expected;
    // What one frame reports, three times over: at 35 that is portrait, stickers, portrait,
    // stickers, portrait, stickers.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(Unlocked(), expected);
  }
  // The count is still 35 from the last case, so both achievements would be reported again if the
  // start screen's checks went on during the run.
  StartRun();
  games.requests.clear();
  t.Frame();
  EXPECT_TRUE(Unlocked().empty()) << "not during a run";
}

TEST_F(EvadeStartScreen, TheCharacterTurnsSlowlyAndTheRunSlidesTheTitleAwayAndFadesTheHint) {
  Quaternion before = game->transform().rotation;
  t.Run(1.0);
  // One second is 60 frames, and 30 degrees over 60 frames is half a degree each.
  EXPECT_NEAR(Quaternion::Angle(before, game->transform().rotation), 30, 0.1) << "half a degree a frame";

  StartRun();
  t.Run(1.0);
  const LayoutBox& title = Object("ui/gamename").layout;
  const LayoutBox& frame = Object("ui/bottomframe").layout;
  // The layout's y grows downwards, so rising makes the offset negative. One frame moves 200/60,
  // about 3.3 units, so the slack of 4 allows for a frame more or less.
  EXPECT_NEAR(-title.offsetMin.y, 200, 4) << "up by 200 units a second";
  EXPECT_NEAR(frame.offsetMax.y, 200, 4) << "down as much";
  EXPECT_NEAR(Object("ui/dragToStart").GetComponent<Text>()->color.a, 0, 0.02) << "gone in a second";
  t.Run(3.0);
  // Four seconds at 200 a second would make 800, so 500 shows that the slide stops at its limit.
  EXPECT_NEAR(-title.offsetMin.y, 500, 4) << "until its top has risen 500";
  EXPECT_NEAR(frame.offsetMin.y, 500, 4);
  EXPECT_EQ(Object("ui/score").GetComponent<Text>()->text, std::to_string(Main::scoreint));
}

TEST_F(EvadeStartScreen, RestartAndBackLoadTheirScenes) {
  record->timesScoreWasSent = 4;
  game->RestartGame();
  EXPECT_EQ(record->timesScoreWasSent, 5);
  // Taken after RestartGame and before the frame: the call raises the count at once, but the scene
  // is rebuilt only when the next frame runs.
  int builds = gameBuilds;
  t.Frame();
  EXPECT_EQ(gameBuilds, builds + 1) << "\"Game\" again, with no loading screen";
  EXPECT_EQ(record->timesScoreWasSent, 5) << "the new scene's record read it back";
  // `game` was renewed by the rebuild, so this is the new scene's Main.
  game->Back();
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen");
}

}  // namespace
}  // namespace vz
