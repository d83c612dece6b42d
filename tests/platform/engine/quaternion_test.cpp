/*
 * Pins down the conventions of Quaternion by what its turns do to vectors: z is forward, x right,
 * y up, and angles are in degrees. Euler angles read back, LookRotation and Slerp are then held to
 * the same conventions.
 */
#include "platform/engine/quaternion.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/expect_near.h"

namespace vz {
namespace {

using test::ExpectNear;

TEST(Quaternion, EulerAnglesTurnAboutZThenXThenYClockwiseAlongEachAxis) {
  struct Case {
    const char* name;
    Vec3 euler, vector, turned;
  };
  // The combined cases fix the order. With {0, 90, 90} the roll takes right to up and the heading
  // leaves it there; heading first would take right to {0, 0, -1}, which the roll would not move.
  const Case cases[] = {
      {"heading right takes forward to right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {"heading left takes forward to left", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
      {"tilting down takes forward below", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"rolling takes right up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {"roll comes first: rolled, then headed, right ends up", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      {"tilt before heading: forward tilted down stays down", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {"tilt before heading: up tilted forward is headed right", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
      {"a half turn", {0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Quaternion::Euler(c.euler) * c.vector, c.turned);
  }
}

TEST(Quaternion, EulerAnglesComeBackInTheirOwnRangeAndGiveTheSameTurn) {
  const Vec3 cases[] = {{0, 0, 0},     {10, 20, 30},  {-10, -20, -30}, {45, 300, 0}, {89, 10, 10},
                        {90, 30, 0},   {-90, 30, 0},  {0, 0, 359.5f},  {30, 720, 0}, {135, 0, 0}};
  for (Vec3 euler : cases) {
    SCOPED_TRACE(testing::Message() << euler.x << " " << euler.y << " " << euler.z);
    Quaternion q = Quaternion::Euler(euler);
    Vec3 back = q.EulerAngles();
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0);
      // A tiny negative angle plus 360 rounds to 360 in a float, so the excluded upper end needs
      // its own check.
      EXPECT_LT(a, 360);
    }
    // Compares turns, not numbers, since several triples give the same turn: {135, 0, 0} equals
    // {45, 180, 180}, and at a tilt of 90 heading and roll share one axis.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 0.05f);
  }
  ExpectNear(Quaternion::Euler(-10, 370, -30).EulerAngles(), {350, 10, 330}, 1e-2f);
}

TEST(Quaternion, LookRotationSlerpAndAngle) {
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vec3::Forward(), {1, 0, 0});
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vec3::Up(), {0, 1, 0});
  // The direction need not have length 1. Straight down is also parallel to the default up, so
  // only a right angle to it is asked for.
  Quaternion down = Quaternion::LookRotation({0, -5, 0});
  ExpectNear(down * Vec3::Forward(), {0, -1, 0});
  EXPECT_NEAR(Vec3::Dot(down * Vec3::Up(), Vec3::Up()), 0, 1e-4) << "an up along the view is replaced";
  EXPECT_EQ(Quaternion::LookRotation({}), Quaternion::Identity());

  Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-2);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45, 1e-2);
  EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Slerp(a, b, 3)), 0, 1e-2) << "t is clamped";
  Quaternion around = Quaternion::Euler(0, 350, 0);
  // 10 and 350 are 20 degrees apart through 0, so halfway lies at 0, 10 from the start; the long
  // way round would give 180, which is 170 away.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Slerp(Quaternion::Euler(0, 10, 0), around, 0.5f)),
              10, 1e-2)
      << "the shorter way round, through 0";
}

}  // namespace
}  // namespace vz
