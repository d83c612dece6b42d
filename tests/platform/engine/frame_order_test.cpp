#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
  void Start() override {
    calls.push_back(tag_ + ".Start");
    StartCoroutine(Waiter());
  }
  void FixedUpdate() override { calls.push_back(tag_ + ".FixedUpdate"); }
  void Update() override { calls.push_back(tag_ + ".Update"); }
  void LateUpdate() override { calls.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }

 private:
  Routine Waiter() {
    while (true) {
      co_await NextFrame{};
      calls.push_back(tag_ + ".Routine");
    }
  }
  std::string tag_;
};

class EarlyLoader : public Behaviour {
 public:
  EarlyLoader() { executionOrder = -100; }
  void Awake() override { calls.push_back("early.Awake"); }
};

TEST(FrameOrder, HooksRunInTheDocumentedOrder) {
  calls.clear();
  test::TestEngine t;
  GameObject* object = nullptr;
  t.engine().AddPhaseHook(FramePhase::Input, [] { calls.push_back("input"); });
  t.engine().AddPhaseHook(FramePhase::Animate, [] { calls.push_back("animate"); });
  t.engine().AddPhaseHook(FramePhase::SceneActivated, [] { calls.push_back("activated"); });
  t.engine().AddPhaseHook(FramePhase::EndOfFrame, [] { calls.push_back("end"); });
  t.Load([&](Scene& s) {
    object = &s.CreateObject("a");
    object->AddComponent<Recorder>("a");
    s.CreateObject("loader").AddComponent<EarlyLoader>();
  });
  // The loader's Awake comes first although it was created later.
  // The scene-activated hooks follow the new scene's OnEnable, once, in the frame of the switch.
  std::vector<std::string> loadFrame = {"input", "animate", "early.Awake", "a.Awake", "a.OnEnable", "activated", "end"};
  EXPECT_EQ(calls, loadFrame);

  calls.clear();
  t.Frame(0.02);  // exactly one fixed step
  std::vector<std::string> frame = {"a.Start", "input", "a.FixedUpdate", "a.Update", "a.LateUpdate", "animate", "end"};
  EXPECT_EQ(calls, frame);

  calls.clear();
  Destroy(*object);
  t.Frame(0.01);  // half a step: no FixedUpdate this frame
  std::vector<std::string> destroyFrame = {"input",         "a.Update",    "a.Routine", "a.LateUpdate", "animate",
                                           "a.OnDisable", "a.OnDestroy", "end"};
  EXPECT_EQ(calls, destroyFrame);
}

TEST(FrameOrder, FixedStepsFollowGameTimeByAccumulator) {
  calls.clear();
  test::TestEngine t;
  t.Load([](Scene& s) { s.CreateObject("a").AddComponent<Recorder>("a"); });
  t.Frame(0.0);
  auto fixedCount = [] { return std::count(calls.begin(), calls.end(), std::string("a.FixedUpdate")); };
  calls.clear();
  t.Frame(0.05);  // 2 steps, 0.01 left over
  EXPECT_EQ(fixedCount(), 2);
  calls.clear();
  t.Frame(0.01);  // the leftover completes a third
  EXPECT_EQ(fixedCount(), 1);
  calls.clear();
  t.Frame(0.019);
  EXPECT_EQ(fixedCount(), 0);
  calls.clear();
  Time::SetTimeScale(0);
  t.Frame(1.0);
  EXPECT_EQ(fixedCount(), 0) << "a paused game takes no fixed steps";
}

TEST(Lifecycle, InactiveObjectsWakeWhenFirstActivatedAndStopTheirRoutines) {
  calls.clear();
  test::TestEngine t;
  GameObject* panel = nullptr;
  t.Load([&](Scene& s) {
    panel = &s.CreateObject("panel");
    panel->AddComponent<Recorder>("p");
    panel->SetActive(false);
  });
  t.Frame();
  EXPECT_TRUE(calls.empty());
  panel->SetActive(true);
  t.Frame();
  t.Frame();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("p.Routine")), 1);
  calls.clear();
  panel->SetActive(false);
  EXPECT_EQ(calls, std::vector<std::string>{"p.OnDisable"});
  panel->SetActive(true);
  t.Frame(0.001);  // too short for a fixed step
  // Routines ended with the deactivation; Start does not run twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
}

// Only Start of its own: the frame has nothing else to call on it.
class Starter : public Behaviour {
 public:
  Starter(std::string tag, int order) : tag_(std::move(tag)) { executionOrder = order; }
  void Start() override { calls.push_back(tag_ + ".Start"); }

 private:
  std::string tag_;
};

TEST(Lifecycle, StartComesOnceToEachComponentByExecutionOrderThenCreationHoweverLateItWakes) {
  calls.clear();
  test::TestEngine t;
  GameObject* hidden = nullptr;
  Starter* off = nullptr;
  t.Load([&](Scene& s) {
    s.CreateObject("a").AddComponent<Starter>("a", 0);
    off = &s.CreateObject("c").AddComponent<Starter>("c", 0);
    off->enabled = false;
    hidden = &s.CreateObject("b");
    hidden->AddComponent<Starter>("b", -5);
    hidden->SetActive(false);
  });
  t.Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"a.Start"});
  calls.clear();
  off->enabled = true;
  hidden->SetActive(true);  // wakes now, made last, yet earliest by its order
  t.Frame();
  t.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Start", "c.Start"}));
}

// Update alone, so the record shows which components a frame visits and in what order.
class Updater : public Behaviour {
 public:
  explicit Updater(std::string tag) : tag_(std::move(tag)) {}
  void Update() override { calls.push_back(tag_); }

 private:
  std::string tag_;
};

// Hidden objects are left out of the frame's visits; shown again, by whatever way, they take their
// place in creation order once more.
TEST(Lifecycle, OnlyObjectsActiveInTheHierarchyUpdateAndShownAgainTheyKeepCreationOrder) {
  calls.clear();
  test::TestEngine t;
  GameObject* panel = nullptr;
  GameObject* spare = nullptr;
  GameObject* late = nullptr;
  t.Load([&](Scene& s) {
    s.CreateObject("first").AddComponent<Updater>("first");
    panel = &s.CreateObject("panel");
    panel->AddChild("inner").AddComponent<Updater>("inner");
    s.CreateObject("last").AddComponent<Updater>("last");
    spare = &s.CreateObject("spare");
    spare->SetActive(false);
  });
  t.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "last"}));

  calls.clear();
  panel->SetActive(false);
  late = &spare->AddChild("late");
  late->AddComponent<Updater>("late");  // made under a hidden parent
  t.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));

  calls.clear();
  panel->SetActive(true);
  late->SetParent(panel);  // shown by a move
  t.Frame();
  t.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "last", "late", "first", "inner", "last", "late"}));

  calls.clear();
  panel->SetActive(false);
  panel->SetActive(true);  // off and on between frames
  t.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "last", "late"}));
}

}  // namespace
}  // namespace vz
