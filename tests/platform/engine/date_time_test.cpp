/*
 * Checks that DateTime::Parse reads a date and time without seconds, and refuses February 30 and
 * malformed times.
 */
#include "platform/engine/date_time.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(DateTime, ParsesTheCommandLineFormAndRefusesWhatIsNoDate) {
  EXPECT_EQ(DateTime::Parse("2026-12-21T08:30"), (DateTime{2026, 12, 21, 8, 30, 0}));
  EXPECT_FALSE(DateTime::Parse("2026-02-30"));
  EXPECT_FALSE(DateTime::Parse("2026-12-21T8:3x"));
}

}  // namespace
}  // namespace vz
