/*
 * Turns key and mouse states into a simulated gravity vector and checks its direction and length.
 * Each test fills a Tilt by hand, passes it to the static FromTilt and reads back the
 * Acceleration, so no window or input device takes part. Flat is (0, 0, -1), and a tilt moves part
 * of that unit length into x and y.
 */
#include "frontend/desktop_accelerometer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vz {
namespace {

using Tilt = DesktopAccelerometer::Tilt;

float Length(const Acceleration& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

TEST(DesktopAccelerometerTest, UntouchedDeviceLiesFlat) {
  Acceleration a = DesktopAccelerometer::FromTilt({});
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_FLOAT_EQ(a.z, -1);
}

TEST(DesktopAccelerometerTest, HeldArrowKeysTipTheDevice) {
  Tilt right;
  right.right = true;
  Acceleration a = DesktopAccelerometer::FromTilt(right);
  EXPECT_FLOAT_EQ(a.x, DesktopAccelerometer::kKeyTilt);
  EXPECT_LT(a.z, -0.5f);
  // With x at kKeyTilt, z has to shrink for the length to remain 1.
  EXPECT_NEAR(Length(a), 1, 1e-5);

  Tilt leftUp;
  leftUp.left = leftUp.up = true;
  a = DesktopAccelerometer::FromTilt(leftUp);
  EXPECT_LT(a.x, 0);
  EXPECT_GT(a.y, 0);
  EXPECT_NEAR(Length(a), 1, 1e-5);
}

TEST(DesktopAccelerometerTest, MouseOffsetTiltsUnlessAKeyIsHeld) {
  Tilt mouse;
  mouse.mouseInside = true;
  mouse.mouseX = -2;  // beyond the edge counts as the edge
  mouse.mouseY = 0.5f;
  Acceleration a = DesktopAccelerometer::FromTilt(mouse);
  EXPECT_FLOAT_EQ(a.x, -DesktopAccelerometer::kMouseTilt);
  EXPECT_LT(a.y, 0);
  EXPECT_NEAR(Length(a), 1, 1e-5);

  // The mouse offsets are still set here, so x at exactly 0 shows that a held key overrides the
  // mouse on both axes.
  mouse.down = true;
  a = DesktopAccelerometer::FromTilt(mouse);
  EXPECT_EQ(a.x, 0);
  EXPECT_FLOAT_EQ(a.y, -DesktopAccelerometer::kKeyTilt);

  mouse.down = false;
  mouse.mouseInside = false;
  EXPECT_EQ(DesktopAccelerometer::FromTilt(mouse).x, 0) << "the mouse outside the window leaves it flat";
}

}  // namespace
}  // namespace vz
