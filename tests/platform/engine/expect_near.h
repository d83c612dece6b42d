#pragma once

#include <gtest/gtest.h>

#include "platform/engine/math.h"

namespace vz::test {

// Two points or directions of the world that agree to within `tolerance` on every axis.
inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace vz::test
