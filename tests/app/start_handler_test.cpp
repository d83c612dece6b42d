/*
 * Runs StartHandler on the test engine's clock and checks when its button appears and that Loading
 * changes the scene by the next frame.
 */
#include "app/start_handler.h"

#include <gtest/gtest.h>

#include "platform/engine/scene_manager.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(StartHandler, TheStartButtonAppearsAfterASecondAndLoadsTheLoadingScreenAtOnce) {
  test::TestEngine t;
  int loadingScreens = 0;
  // The scene builder only counts its calls, so one load gives 1.
  SceneManager::AddToBuild("Loading Screen", [&](SceneLoadContext&) { ++loadingScreens; });
  StartHandler* handler = nullptr;
  GameObject* button = nullptr;
  t.Load([&](Scene& s) {
    button = &s.CreateObject("startButton");
    button->SetActive(false);
    handler = &s.CreateObject("startHandler").AddComponent<StartHandler>();
    handler->startButton = button;
  });
  t.Run(0.9);
  EXPECT_FALSE(button->activeSelf());
  // 0.9 s and then 1.1 s in total enclose the one-second mark without relying on an exact frame.
  t.Run(0.2);
  EXPECT_TRUE(button->activeSelf());
  handler->Loading();
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen");
  EXPECT_EQ(loadingScreens, 1) << "loaded at once, not asynchronously";
}

}  // namespace
}  // namespace vz
