/*
 * Drives a RoutineHost by hand, with gates whose values the test sets, and reads from a list of
 * events what ran and when. Start runs a routine up to the first wait without a value, Step
 * resumes those whose value has come, and finished routines drop out of the running count. Gates
 * and lists must outlive the routines that still wait, as ending the host calls the gates' cancel
 * functions.
 */
#include "platform/engine/routine_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A wait on a value the test gives, which says when the routine's end cancelled it.
struct Gate {
  std::optional<int> value;
  bool cancelled = false;
  // Both functions hold a pointer to this gate, so it must stay in place while a routine waits on
  // it.
  WaitForResult<int> Wait() {
    return {[this] { return value; }, [this] { cancelled = true; }};
  }
};

// The name is passed by value and lives in the routine's own frame; gate and events are only
// referred to.
Routine Record(Gate& gate, std::vector<std::string>& events, std::string name) {
  events.push_back(name + " starts");
  int v = co_await gate.Wait();
  events.push_back(name + " got " + std::to_string(v));
}

TEST(RoutineHost, RunsEachRoutineToItsFirstWaitThenOnFromEachStepWhoseWaitHasCome) {
  RoutineHost host;
  Gate a, b;
  std::vector<std::string> events;
  host.Start(Record(a, events, "a"));
  host.Start(Record(b, events, "b"));
  EXPECT_EQ(events, (std::vector<std::string>{"a starts", "b starts"}));
  EXPECT_EQ(host.running(), 2u);

  host.Step();
  EXPECT_EQ(events.size(), 2u) << "nothing has come yet";
  // The second routine's value comes first, so the events show that order follows the values, not
  // the starts.
  b.value = 2;
  host.Step();
  a.value = 1;
  host.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a starts", "b starts", "b got 2", "a got 1"}));
  EXPECT_EQ(host.running(), 0u);

  Gate ready;
  ready.value = 7;
  host.Start(Record(ready, events, "c"));
  EXPECT_EQ(events.back(), "c got 7") << "a value already there goes on at once";
  EXPECT_EQ(host.running(), 0u);
}

// A callback that starts a routine (a sign-in that loads what is unlocked) must not disturb the
// step that runs it.
TEST(RoutineHost, ARoutineStartedDuringAStepIsSteppedFromTheNextOne) {
  RoutineHost host;
  Gate first, second;
  std::vector<std::string> events;
  // The captures live in the lambda object, not in the routine's frame, so chain has to stay alive
  // until the routine has ended.
  auto chain = [&]() -> Routine {
    co_await first.Wait();
    host.Start(Record(second, events, "second"));
    events.push_back("first done");
  };
  host.Start(chain());
  second.value = 5;
  first.value = 1;
  // The value of second is already there, so the inner routine runs to its end inside Start,
  // before chain notes "first done".
  host.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"second starts", "second got 5", "first done"}));
  EXPECT_EQ(host.running(), 0u);

  Gate later, inner;
  auto outer = [&]() -> Routine {
    co_await later.Wait();
    host.Start(Record(inner, events, "inner"));
  };
  host.Start(outer());
  later.value = 1;
  host.Step();
  // The outer routine has ended and the one it started during the step has taken its place.
  EXPECT_EQ(host.running(), 1u);
  inner.value = 3;
  host.Step();
  EXPECT_EQ(events.back(), "inner got 3");
  EXPECT_EQ(host.running(), 0u);
}

TEST(RoutineHost, EndingTheHostEndsItsRoutinesAndCancelsWhatTheyWaitOn) {
  Gate gate;
  std::vector<std::string> events;
  {
    RoutineHost host;
    host.Start(Record(gate, events, "a"));
  }
  EXPECT_TRUE(gate.cancelled);
  EXPECT_EQ(events, std::vector<std::string>{"a starts"});
}

TEST(RoutineHost, StepsAtTheEndOfEveryFrameForAsLongAsItLives) {
  test::TestEngine t;
  Gate gate;
  std::vector<std::string> events;
  auto host = std::make_unique<RoutineHost>();
  host->StepEachFrame(t.engine());
  host->Start(Record(gate, events, "a"));
  t.Frame();
  gate.value = 4;
  t.Frame();
  EXPECT_EQ(events.back(), "a got 4");

  host->Start(Record(gate, events, "b"));  // the value is there: done at once
  // Emptied again so that c, unlike b, really waits when the host goes.
  gate.value.reset();
  host->Start(Record(gate, events, "c"));
  host.reset();
  t.Frame();  // the hook outlives the host and does nothing
  EXPECT_EQ(events.back(), "c starts");
}

}  // namespace
}  // namespace vz
