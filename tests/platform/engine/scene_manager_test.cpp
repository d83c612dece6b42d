#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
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

  SceneManager::LoadScene(1);
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(first);
  EXPECT_TRUE(keptRef);
  ASSERT_NE(Marker::Instance(), nullptr);
  EXPECT_EQ(Marker::Instance()->gameObject().name, "Two-root");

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
    ASSERT_LT(progress.size(), 10u);
  }
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Big");
  EXPECT_EQ(steps, 15);
}

TEST(Scene, FindsObjectsByPathOfAncestors) {
  test::TestEngine t;
  Scene& s = t.Load([](Scene& scene) {
    auto& canvas = scene.CreateObject("canvas");
    canvas.AddChild("catchphrases").AddChild("list").AddChild("epic");
    canvas.AddChild("reactions").AddChild("epic");
  });
  EXPECT_EQ(s.FindAll("epic").size(), 2u);
  EXPECT_EQ(s.Find("epic"), nullptr) << "ambiguous";
  ASSERT_NE(s.Find("catchphrases/epic"), nullptr);
  EXPECT_EQ(s.Find("catchphrases/epic")->Path(), "canvas/catchphrases/list/epic");
  EXPECT_NE(s.Find("canvas/reactions/epic"), nullptr);
  EXPECT_EQ(s.Find("reactions/catchphrases/epic"), nullptr) << "ancestors in order";
  EXPECT_EQ(s.Find("missing"), nullptr);
}

TEST(Random, RangesAndSeeds) {
  Random::InitState(7);
  int minSeen = 100, maxSeen = -100;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 5);
    minSeen = std::min(minSeen, v);
    maxSeen = std::max(maxSeen, v);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(minSeen, 0);
  EXPECT_EQ(maxSeen, 4) << "the upper end of an integer range is excluded";
  EXPECT_EQ(Random::Range(3, 3), 3);
  Random::InitState(42);
  int a = Random::Range(0, 1000000);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(Event, HandlersRunInOrderAndChangesApplyNextTime) {
  Event<int> event;
  std::vector<int> seen;
  int second = 0;
  event.AddListener([&](int v) {
    seen.push_back(v);
    event.RemoveListener(second);
  });
  second = event.AddListener([&](int v) { seen.push_back(v * 10); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
}

TEST(Time, LocalDateMovesOnWithTheClock) {
  test::TestEngine t(DateTime{2026, 12, 31, 23, 59, 30});
  t.Run(31);
  EXPECT_EQ(Time::LocalNow(), (DateTime{2027, 1, 1, 0, 0, 1}));
  EXPECT_EQ(DateTime::Parse("2026-12-21T08:30"), (DateTime{2026, 12, 21, 8, 30, 0}));
  EXPECT_FALSE(DateTime::Parse("2026-02-30"));
  EXPECT_FALSE(DateTime::Parse("2026-12-21T8:3x"));
}

}  // namespace
}  // namespace vz
