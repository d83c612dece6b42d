/*
 * Checks that Service gives out the object installed last and that leaving a scope brings back the
 * one before it, down to null. Engines install themselves while they live, and the same nesting is
 * checked for them. The last test runs two engines in turn and compares their frame count, random
 * draw and behaviours, so anything carried over from the first would show.
 */
#include "platform/engine/service.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

struct Thing {
  int id = 0;
};

TEST(ServiceTest, ScopesNestAndPutBackWhatWasInstalledBefore) {
  EXPECT_EQ(Service<Thing>::Get(), nullptr);
  Thing a{1}, b{2};
  {
    Service<Thing>::Scope outer(a);
    EXPECT_EQ(Service<Thing>::Get(), &a);
    {
      Service<Thing>::Scope inner(b);
      EXPECT_EQ(Service<Thing>::Get(), &b);
    }
    EXPECT_EQ(Service<Thing>::Get(), &a);
  }
  EXPECT_EQ(Service<Thing>::Get(), nullptr);
}

TEST(ServiceTest, AnEngineIsInstalledForItsWholeLifeAndEnginesNest) {
  EXPECT_EQ(Service<Engine>::Get(), nullptr);
  {
    test::TestEngine outer;
    EXPECT_EQ(Service<Engine>::Get(), &outer.engine());
    {
      test::TestEngine inner;
      EXPECT_EQ(Service<Engine>::Get(), &inner.engine());
    }
    EXPECT_EQ(Service<Engine>::Get(), &outer.engine());
  }
  EXPECT_EQ(Service<Engine>::Get(), nullptr);
}

// Whatever one engine did, the next one in the process starts from the same place.
TEST(ServiceTest, EnginesMadeOneAfterTheOtherStartAlike) {
  struct Run {
    long frames;
    int draw;
    std::size_t behaviours;
  };
  std::vector<Run> runs;
  for (int i = 0; i < 2; ++i) {
    test::TestEngine t;
    t.Load([](Scene& scene) { scene.CreateObject("holder").AddComponent<Behaviour>(); });
    t.Run(0.5);
    // Read while the engine is still alive: t is destroyed at the end of the loop body, before the
    // next engine is made.
    runs.push_back({Time::FrameCount(), Random::Range(0, 1'000'000), t.engine().Behaviours().size()});
  }
  EXPECT_EQ(runs[0].frames, runs[1].frames);
  EXPECT_EQ(runs[0].draw, runs[1].draw) << "each engine seeds its own generator";
  EXPECT_EQ(runs[0].behaviours, runs[1].behaviours);
}

}  // namespace
}  // namespace vz
