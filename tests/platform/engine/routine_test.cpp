/*
 * Checks routines run by a component: waits on game and real time, nesting, returned values,
 * failures, and what ends a routine early. StartCoroutine runs a routine at once up to its first
 * unfinished wait, and the frames the test steps carry it on from there. Host covers the plain
 * waits, Asker those that give a value and races between several; both note how far they got in
 * their events, which the tests compare.
 */
#include "platform/engine/routine.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
    // The child starts inside this await without a frame in between, and the parent goes on once
    // the child has ended.
    co_await Child();
    events.push_back("parent end");
  }
  // The counter belongs to the test, so it can still be read after the component is gone.
  Routine CountLater(int* counter) {
    co_await WaitForSeconds{1.0};
    ++*counter;
  }
  Routine Throws() {
    // Puts the throw into a later frame, outside the call to StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

// A request whose answer the test gives; it counts how often it was told to stop.
struct FakeRequest {
  std::optional<int> answer;
  int cancels = 0;
  // Makes the request itself awaitable. The functions point back to it, so it must outlive the
  // wait, and the answer is handed out as a copy, which leaves the one in the request untouched.
  WaitForResult<int> operator co_await() {
    return {[this] { return answer; }, [this] { ++cancels; }};
  }
};

// Notes when the frame that holds it is destroyed.
struct FrameGuard {
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

class Asker : public Behaviour {
 public:
  std::vector<std::string> events;
  bool flag = false;

  RoutineOf<int> Counted(int frames, int value) {
    // With 0 frames the loop is skipped and the value is there without any wait.
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    co_return value;
  }
  RoutineOf<int> Doubled(int frames, int value) { co_return 2 * co_await Counted(frames, value); }
  RoutineOf<int> FailsToCount() {
    co_await NextFrame{};
    throw std::runtime_error("no count");
  }
  // Takes the routine by value, so its own frame owns the one it awaits and both end together.
  Routine Record(RoutineOf<int> counting) {
    int value = co_await std::move(counting);
    events.push_back("got " + std::to_string(value));
  }
  Routine Ask(FakeRequest& request) {
    int value = co_await request;
    events.push_back("answer " + std::to_string(value));
  }
  template <class... Waits>
  Routine First(Waits... waits) {
    // The waits are moved out of this frame into the combined one; the result is the winner's
    // place in the list, counted from 0.
    std::size_t which = co_await WaitForFirst(std::move(waits)...);
    events.push_back("first " + std::to_string(which));
  }
  Routine Lingers(bool* destroyed) {
    FrameGuard guard{destroyed};
    // Far longer than the test runs, so a destroyed guard can only mean that the routine was
    // dropped.
    co_await WaitForSeconds{100};
    events.push_back("lingered");
  }
  // The request is waited on where it is; the timeout is half a second of real time.
  Routine RequestOrLingerOrTimeout(FakeRequest& request, bool* destroyed) {
    // Places: 0 the request, 1 the lingering routine, 2 the timeout.
    std::size_t which = co_await WaitForFirst(request, Lingers(destroyed), WaitForSecondsRealtime{0.5});
    events.push_back("first " + std::to_string(which));
  }
  Routine TimeoutOrRequest(FakeRequest& request) {
    std::size_t which = co_await WaitForFirst(WaitForSecondsRealtime{0.5}, request);
    events.push_back("first " + std::to_string(which));
  }
};

struct RoutineTest : ::testing::Test {
  test::TestEngine t;
  // Belongs to the scene, so it must not be used once its object has been destroyed.
  Host* host = nullptr;
  void SetUp() override {
    t.Load([&](Scene& s) { host = &s.CreateObject("host").AddComponent<Host>(); });
    t.Frame();
  }
};

TEST_F(RoutineTest, GameAndRealTimeWaitsFollowTheirClocks) {
  // At half speed one second of game time takes two of real time, so the real wait ends in the
  // first run and the game wait in the second.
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
  // 59 frames leave the wait one frame short of its second; the 60th must reach it, without
  // rounding costing another frame.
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
  // The condition holds before the start, yet the routine still waits a frame, unlike a wait for a
  // result that is already there.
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
  // Runs past the second the stopped routine was waiting for, so it would have noted its event by
  // now if it were still going.
  t.Run(2.0);
  EXPECT_TRUE(host->events.empty());
  EXPECT_FALSE(host->HasRoutines());
  EXPECT_TRUE(Log::Contains("Routine failed: boom"));
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponent) {
  // Outside the component, because host must not be read after the Destroy below.
  int resumed = 0;
  host->StartCoroutine(host->CountLater(&resumed));
  Destroy(host->gameObject());
  t.Run(2.0);
  EXPECT_EQ(resumed, 0);
}

struct AskerTest : ::testing::Test {
  test::TestEngine t;
  Asker* asker = nullptr;
  void SetUp() override {
    t.Load([&](Scene& s) { asker = &s.CreateObject("asker").AddComponent<Asker>(); });
    t.Frame();
  }
  const std::vector<std::string>& events() const { return asker->events; }
};

TEST_F(AskerTest, ARoutineGivesItsValueToTheRoutineThatAwaitsIt) {
  struct Case {
    const char* name;
    std::function<RoutineOf<int>(Asker&)> make;
    int framesBefore;  // frames in which nothing is given yet
    const char* given;
  };
  const Case cases[] = {
      {"at once", [](Asker& a) { return a.Counted(0, 7); }, 0, "got 7"},
      {"after three frames", [](Asker& a) { return a.Counted(3, 7); }, 3, "got 7"},
      {"through a routine that awaits another", [](Asker& a) { return a.Doubled(2, 21); }, 2, "got 42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asker->events.clear();
    asker->StartCoroutine(asker->Record(c.make(*asker)));
    // Nothing may be given before each of these frames, and the value must be there right after
    // the last. Doubled needs no frame of its own: two frames of counting give 21, noted at once
    // as 42.
    for (int i = 0; i < c.framesBefore; ++i) {
      EXPECT_TRUE(events().empty()) << "frame " << i;
      t.Frame();
    }
    EXPECT_EQ(events(), std::vector<std::string>{c.given});
  }
}

TEST_F(AskerTest, AFailedRoutineGivesTheEmptyValueAndIsLogged) {
  asker->StartCoroutine(asker->Record(asker->FailsToCount()));
  // One frame covers both the throw and the resumption of the waiting routine, which gets 0, the
  // empty int, instead of being stuck.
  t.Frame();
  EXPECT_EQ(events(), std::vector<std::string>{"got 0"});
  EXPECT_TRUE(Log::Contains("Routine failed: no count"));
}

TEST_F(AskerTest, AwaitingARequestGivesItsResultOrCancelsItWhenTheRoutineEndsFirst) {
  struct Case {
    const char* name;
    std::function<void(FakeRequest&, Asker&, int id)> during;  // after the first frame of waiting
    const char* given;                                        // empty: nothing resumed
    int cancels;
  };
  const Case cases[] = {
      {"the answer comes", [](FakeRequest& r, Asker&, int) { r.answer = 5; }, "answer 5", 0},
      {"the routine is stopped", [](FakeRequest&, Asker& a, int id) { a.StopCoroutine(id); }, "", 1},
      {"the owner is deactivated", [](FakeRequest&, Asker& a, int) { a.gameObject().SetActive(false); }, "", 1},
      {"the owner is destroyed", [](FakeRequest&, Asker& a, int) { Destroy(a.gameObject()); }, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases may have switched off or destroyed their asker, so each one loads a new scene
    // and resets the pointer.
    SetUp();  // a fresh asker each time
    FakeRequest request;
    int id = asker->StartCoroutine(asker->Ask(request));
    t.Frame();
    // The raw pointer dangles once the owner is destroyed; the ref tells whether the events may
    // still be read.
    Ref<Asker> alive = asker;
    c.during(request, *asker, id);
    t.Frame();
    // Keeps the 5 of the first case and gives 9 in the others, where no routine is left to take
    // it.
    request.answer = request.answer.value_or(9);  // an answer after the end changes nothing
    t.Frame();
    std::vector<std::string> want;
    if (*c.given) want.push_back(c.given);
    if (alive) {
      EXPECT_EQ(events(), want);
    }
    // Counted outside the asker, so this holds for the destroyed owner too: one cancel for an
    // abandoned wait, none for an answered one.
    EXPECT_EQ(request.cancels, c.cancels);
  }
}

TEST_F(AskerTest, AnAnswerThatIsAlreadyThereIsGivenAtOnce) {
  FakeRequest request;
  request.answer = 3;
  asker->StartCoroutine(asker->Ask(request));
  EXPECT_EQ(events(), std::vector<std::string>{"answer 3"});
  EXPECT_EQ(request.cancels, 0);
}

TEST_F(AskerTest, WaitForFirstGivesThePlaceOfTheWaitThatCameFirstOnItsOwnClock) {
  struct Case {
    const char* name;
    float timeScale;
    float flagAt;  // seconds; below zero: never
    double seconds;
    const char* given;
  };
  const Case cases[] = {
      {"the condition before the timeout", 1, 0.5f, 0.6, "first 1"},
      {"the timeout before the condition", 1, 2, 1.1, "first 0"},
      {"both in one frame: the earlier in the list", 1, 1, 1.1, "first 0"},
      {"real time runs ahead of slowed game time", 0.5f, -1, 1.1, "first 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asker->events.clear();
    asker->flag = false;
    Time::SetTimeScale(c.timeScale);
    Asker* a = asker;
    // Places: 0 is a second of real time, 1 the flag, 2 a second of game time.
    asker->StartCoroutine(asker->First(WaitForSecondsRealtime{1}, WaitUntil{[a] { return a->flag; }},
                                       WaitForSeconds{1}));
    double elapsed = 0;
    while (elapsed < c.seconds) {
      t.Frame(0.1);
      elapsed += 0.1;
      // Set after the frame, so the routine sees it in the next one: a flag at 0.5 wins in the
      // frame that reaches 0.6. The 1e-6 absorbs rounding, as ten steps of 0.1 add up to slightly
      // less than 1.
      if (c.flagAt >= 0 && elapsed >= c.flagAt - 1e-6) asker->flag = true;
    }
    EXPECT_EQ(events(), std::vector<std::string>{c.given});
    // Long enough for the second of game time to pass even at half speed, so a loser still waiting
    // would show up as another event.
    t.Run(3);
    EXPECT_EQ(events().size(), 1u) << "the others end with the wait";
    Time::SetTimeScale(1);
  }
}

TEST_F(AskerTest, WaitForFirstEndsTheWaitsThatLost) {
  FakeRequest lateRequest;
  bool childDestroyed = false;
  asker->StartCoroutine(asker->RequestOrLingerOrTimeout(lateRequest, &childDestroyed));
  EXPECT_FALSE(childDestroyed) << "the routine among them started and waits";
  // Passes the timeout of 0.5 while the request has no answer and the lingering routine is far
  // from done.
  t.Run(0.6);
  EXPECT_EQ(events(), std::vector<std::string>{"first 2"});
  EXPECT_EQ(lateRequest.cancels, 1) << "a request no longer waited for is cancelled";
  EXPECT_TRUE(childDestroyed) << "a routine that lost is destroyed";

  FakeRequest answered;
  // Answered before the start and listed after the timeout, so it wins by being ready, not by its
  // place.
  answered.answer = 1;
  asker->events.clear();
  asker->StartCoroutine(asker->TimeoutOrRequest(answered));
  EXPECT_EQ(events(), std::vector<std::string>{"first 1"}) << "a result already there wins at once";
  // A request that won is not cancelled.
  EXPECT_EQ(answered.cancels, 0);
  EXPECT_EQ(answered.answer, 1) << "and stays readable on its request";
}

}  // namespace
}  // namespace vz
