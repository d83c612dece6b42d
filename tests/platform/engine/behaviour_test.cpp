#include "platform/engine/behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

struct BehaviourTest : ::testing::Test {
  test::TestEngine t;
  Behaviour* host = nullptr;
  void SetUp() override {
    t.Load([&](Scene& s) { host = &s.CreateObject("host").AddComponent<Behaviour>(); });
    t.Frame();
  }
};

TEST_F(BehaviourTest, InvokeAndInvokeRepeatingByName) {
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

// The frame visits only components with invokes or routines, yet every such component runs them,
// however late it got its first, in creation order, and one destroyed meanwhile is skipped.
TEST(BehaviourVisits, InvokesAndRoutinesRunInCreationOrderWhenEverTheyBegin) {
  test::TestEngine t;
  std::vector<Behaviour*> parts;
  t.Load([&](Scene& s) {
    for (const char* name : {"first", "second", "third"}) parts.push_back(&s.CreateObject(name).AddComponent<Behaviour>());
  });
  t.Run(0.5);
  std::vector<std::string> calls;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string name = parts[i]->gameObject().name;
    parts[i]->Method("Ring", [&calls, name] { calls.push_back(name); });
  }
  // Asked in reverse: they still ring in the order they were made.
  parts[2]->Invoke("Ring", 0.1f);
  parts[1]->Invoke("Ring", 0.1f);
  parts[0]->Invoke("Ring", 0.1f);
  t.Run(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

  calls.clear();
  parts[0]->Invoke("Ring", 0.1f);
  parts[2]->Invoke("Ring", 0.1f);
  Destroy(parts[0]->gameObject());
  t.Run(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"third"})) << "a destroyed component's invokes are gone with it";

  int steps = 0;
  auto counter = [&steps]() -> Routine {
    while (true) {
      ++steps;
      co_await NextFrame{};
    }
  };
  t.Run(1.0);  // long after the last invoke, a first routine
  parts[1]->StartCoroutine(counter());
  t.Run(0.5);
  EXPECT_EQ(steps, 31) << "the first step at once, then one a frame";
  parts[1]->StopAllCoroutines();
  t.Run(0.5);
  EXPECT_EQ(steps, 31);
}

}  // namespace
}  // namespace vz
