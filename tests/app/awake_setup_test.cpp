/*
 * Checks that AwakeSetup applies its frame settings as its scene loads, a target of 60 frames a
 * second and a vertical sync count of 1, and that its object outlives a change of scene.
 */
#include "app/awake_setup.h"

#include <gtest/gtest.h>

#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(AwakeSetup, SetsTheFramePacingAndKeepsItsObjectAcrossSceneChanges) {
  test::TestEngine t;
  SceneManager::AddToBuild("Next", [](SceneLoadContext&) {});
  // Turns null if the object is destroyed, which the last check relies on.
  Ref<GameObject> settings;
  t.Load([&](Scene& s) {
    auto& o = s.CreateObject("frameSettings");
    o.AddComponent<AwakeSetup>();
    settings = &o;
  });
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  EXPECT_EQ(Time::VSyncCount(), 1);
  SceneManager::LoadScene("Next");
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
  EXPECT_TRUE(settings) << "the frame settings' object survives scene changes";
}

}  // namespace
}  // namespace vz
