#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

class Host : public Behaviour {
 public:
  std::vector<std::string> events;
  bool flag = false;

  Routine GameWait() {
    co_await WaitForSeconds{1.0};
    events.push_back("game");
  }
  Routine RealWait() {
    co_await WaitForSecondsRealtime{1.0};
    events.push_back("real");
  }
  Routine Condition() {
    co_await WaitUntil{[this] { return flag; }};
    events.push_back("flag");
  }
  Routine Child() {
    events.push_back("child start");
    co_await WaitForSeconds{0.5};
    events.push_back("child end");
  }
  Routine Parent() {
    events.push_back("parent start");
    co_await Child();
    events.push_back("parent end");
  }
  Routine CountLater(int* counter) {
    co_await WaitForSeconds{1.0};
    ++*counter;
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

struct RoutineTest : ::testing::Test {
  test::TestEngine t;
  Host* host = nullptr;
  void SetUp() override {
    t.Load([&](Scene& s) { host = &s.CreateObject("host").AddComponent<Host>(); });
    t.Frame();
  }
};

TEST_F(RoutineTest, GameAndRealTimeWaitsFollowTheirClocks) {
  Time::SetTimeScale(0.5f);
  host->StartCoroutine(host->GameWait());
  host->StartCoroutine(host->RealWait());
  t.Run(1.0);
  EXPECT_EQ(host->events, std::vector<std::string>{"real"});
  t.Run(1.0);
  EXPECT_EQ(host->events, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheFirstFrameThatReachesTheTime) {
  host->StartCoroutine(host->GameWait());
  for (int i = 0; i < 59; ++i) t.Frame();
  EXPECT_TRUE(host->events.empty());
  t.Frame();
  EXPECT_EQ(host->events, std::vector<std::string>{"game"});
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndTheParentWaitsForIt) {
  host->StartCoroutine(host->Parent());
  EXPECT_EQ(host->events, (std::vector<std::string>{"parent start", "child start"}));
  t.Run(0.5);
  EXPECT_EQ(host->events.back(), "parent end");
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
  host->flag = true;
  host->StartCoroutine(host->Condition());
  EXPECT_TRUE(host->events.empty());
  t.Frame();
  EXPECT_EQ(host->events, std::vector<std::string>{"flag"});
}

TEST_F(RoutineTest, StoppedAndFailedRoutinesEndQuietly) {
  int id = host->StartCoroutine(host->GameWait());
  host->StopCoroutine(id);
  host->StartCoroutine(host->Throws());
  t.Run(2.0);
  EXPECT_TRUE(host->events.empty());
  EXPECT_FALSE(host->HasRoutines());
  EXPECT_TRUE(Log::Contains("Routine failed: boom"));
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponent) {
  int resumed = 0;
  host->StartCoroutine(host->CountLater(&resumed));
  Destroy(host->gameObject());
  t.Run(2.0);
  EXPECT_EQ(resumed, 0);
}

TEST_F(RoutineTest, InvokeAndInvokeRepeatingByName) {
  int once = 0, repeated = 0;
  host->Method("Once", [&] { ++once; });
  host->Method("Tick", [&] { ++repeated; });
  host->Invoke("Once", 0.5f);
  host->InvokeRepeating("Tick", 0.0f, 0.25f);
  EXPECT_TRUE(host->IsInvoking("Tick"));
  t.Run(1.0);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 5);  // at 0, 0.25, 0.5, 0.75 and 1.0
  host->CancelInvoke("Tick");
  t.Run(1.0);
  EXPECT_EQ(repeated, 5);
  EXPECT_FALSE(host->IsInvoking("Tick"));
  host->Invoke("Missing", 0);
  t.Frame();
  EXPECT_TRUE(Log::Contains("Missing"));
}

}  // namespace
}  // namespace vz
