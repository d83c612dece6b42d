/*
 * Checks that the local date follows simulated time, here 31 seconds across the end of a year.
 */
#include "platform/engine/time.h"

#include <gtest/gtest.h>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(Time, LocalDateMovesOnWithTheClock) {
  test::TestEngine t(DateTime{2026, 12, 31, 23, 59, 30});
  t.Run(31);
  EXPECT_EQ(Time::LocalNow(), (DateTime{2027, 1, 1, 0, 0, 1}));
}

}  // namespace
}  // namespace vz
