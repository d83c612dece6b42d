/*
 * Checks how scenes registered with SceneManager::AddToBuild are loaded, either by name or index
 * in one go or in the background a few steps a frame. Each test registers small scenes through a
 * shared helper, asks for a load and then runs frames on a TestEngine, since the active scene
 * changes only as frames run. A counter raised by the scenes' steps shows how much of a build has
 * run.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/singleton.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

class Marker : public Singleton<Marker> {};

// A scene whose build takes the given number of steps.
void AddStepScene(const std::string& name, int steps, int* stepsRun) {
  SceneManager::AddToBuild(name, [=](SceneLoadContext& c) {
    c.scene().CreateObject(name + "-root").AddComponent<Marker>();
    for (int i = 0; i < steps; ++i) c.Step([=] { ++*stepsRun; });
  });
}

TEST(SceneManager, LoadSwitchesAtTheEndOfTheFrameAndKeepsMarkedObjects) {
  test::TestEngine t;
  int steps = 0;
  AddStepScene("One", 0, &steps);
  AddStepScene("Two", 3, &steps);
  SceneManager::LoadScene("One");
  EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
  Ref<Marker> first = Marker::Instance();
  ASSERT_TRUE(first);

  auto& kept = SceneManager::GetActiveScene()->CreateObject("settings");
  SceneManager::DontDestroyOnLoad(kept);
  Ref<GameObject> keptRef = &kept;

  // Build indices start at 0 and follow the order of registration, so 1 is "Two".
  SceneManager::LoadScene(1);
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(first);
  EXPECT_TRUE(keptRef);
  ASSERT_NE(Marker::Instance(), nullptr);
  EXPECT_EQ(Marker::Instance()->gameObject().name, "Two-root");

  // A name that was not registered leaves the current scene active and is reported in the log.
  SceneManager::LoadScene("Nowhere");
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
  EXPECT_TRUE(Log::Contains("Nowhere"));
}

TEST(SceneManager, AsyncLoadReportsRealProgressAndIsSeenDoneBeforeTheSwitch) {
  test::TestEngine t;
  int steps = 0;
  AddStepScene("Loading", 0, &steps);
  AddStepScene("Big", 15, &steps);  // builder + 15 steps = 16 units, 4 per deterministic frame
  SceneManager::LoadScene("Loading");
  t.Frame();
  auto op = SceneManager::LoadSceneAsync("Big");
  ASSERT_TRUE(op);
  std::vector<float> progress;
  while (!op->isDone()) {
    t.Frame();
    progress.push_back(op->progress());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    // Ends the test if the load never finishes, instead of looping for ever.
    ASSERT_LT(progress.size(), 10u);
  }
  // The frames finish 4, 8, 12 and 16 of the 16 units. The operation is done at 1.0 while
  // "Loading" is still active; the switch takes one more frame.
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Big");
  EXPECT_EQ(steps, 15);
}

}  // namespace
}  // namespace vz
