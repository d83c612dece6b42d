/*
 * Checks the bounds of integer and float ranges and that the same seed gives the same number
 * again.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(Random, RangesAndSeeds) {
  test::TestEngine t;  // the generator is the engine's
  Random::InitState(7);
  // Both start outside the range, so the first draw replaces them.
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
  // An empty range gives its lower end.
  EXPECT_EQ(Random::Range(3, 3), 3);
  Random::InitState(42);
  int a = Random::Range(0, 1000000);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

}  // namespace
}  // namespace vz
