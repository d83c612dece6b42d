/*
 * Checks how the limiter grants requests and how many seconds it tells a refused caller to wait.
 * Times are passed in as milliseconds, so nothing sleeps.
 */
#include "backend/rate_limiter.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(RateLimiter, ABucketGivesItsBurstThenRefillsByTime) {
  backend::RateLimiter limiter(3, 2);  // three at once, two a second
  struct Step {
    const char* what;
    std::int64_t atMs;
    const char* key;
    int wait;  // 0: allowed
  };
  // The steps share one limiter, so their order matters. At two a second, 500 ms refill exactly
  // one request, and the long pause refills three, not twenty.
  const Step steps[] = {
      {"first of the burst", 0, "a", 0},
      {"second", 0, "a", 0},
      {"third", 0, "a", 0},
      {"over the burst", 0, "a", 1},
      {"another key has its own bucket", 0, "b", 0},
      {"half a second refills one", 500, "a", 0},
      {"but only one", 500, "a", 1},
      {"time going back refills nothing", 100, "a", 1},
      {"ten seconds refill no more than the burst", 10500, "a", 0},
      {"", 10500, "a", 0},
      {"", 10500, "a", 0},
      {"", 10500, "a", 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(limiter.Take(s.key, s.atMs), s.wait);
  }
}

TEST(RateLimiter, TheWaitRoundsUpToWholeSeconds) {
  backend::RateLimiter slow(1, 1.0 / 60);  // one a minute
  EXPECT_EQ(slow.Take("k", 0), 0);
  EXPECT_EQ(slow.Take("k", 0), 60);
  // Half a second is still missing, and it is reported as 1 rather than 0, which would mean
  // allowed.
  EXPECT_EQ(slow.Take("k", 59500), 1);
  EXPECT_EQ(slow.Take("k", 60000), 0);
}

}  // namespace
}  // namespace vz
