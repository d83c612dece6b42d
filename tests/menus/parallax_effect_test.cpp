/*
 * Drives a ParallaxEffect with a scripted accelerometer and checks where the image it sits on
 * comes to rest. The fixture installs the fake source before the scene loads and runs one frame,
 * so the reference tilt is a zero reading. The tests then change the reading, let frames run and
 * compare the image's position with the expected offset.
 */
#include "menus/parallax_effect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

struct Tilt : AccelerometerSource {
  Acceleration reading;
  Acceleration Read() override { return reading; }
};

struct ParallaxEffectTest : ::testing::Test {
  test::TestEngine t;
  Tilt tilt;
  GameObject* image = nullptr;
  ParallaxEffect* parallax = nullptr;

  void SetUp() override {
    t.engine().input().SetAccelerometer(&tilt);
    t.Load([&](Scene& s) {
      image = &s.CreateObject("parent").AddChild("image");
      parallax = &image->AddComponent<ParallaxEffect>();
    });
    t.Frame();  // Start takes the reference tilt
  }
  Vec3 Position() const { return image->transform.position; }
};

TEST_F(ParallaxEffectTest, TheImageIsABorderLargerThanItsParentOnEverySide) {
  EXPECT_EQ(image->layout.offsetMin, (Vec2{-50, -50}));
  EXPECT_EQ(image->layout.offsetMax, (Vec2{50, 50}));
  EXPECT_EQ(image->layout.anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(image->layout.anchorMax, (Vec2{1, 1}));
}

TEST_F(ParallaxEffectTest, HeldAsAtStartTheImageStaysCentred) {
  t.Run(2);
  EXPECT_FLOAT_EQ(Position().x, 0);
  EXPECT_FLOAT_EQ(Position().y, 0);
}

TEST_F(ParallaxEffectTest, ATiltMovesItAgainstTheTiltUpToTheBorder) {
  struct Case {
    const char* name;
    Acceleration reading;
    float x, y;  // where it settles
  };
  const Case cases[] = {
      {"a little right", {0.2f, 0, -1}, -28, 0},         // 0.2 x 140
      {"far right", {0.9f, 0, -1}, -50, 0},              // 126, clamped at the border
      {"forwards", {0, -0.3f, -1}, 0, 42},
      {"beyond length 1", {3, 4, -1}, -50, -50},         // counts as (0.6, 0.8): 84, 112 before clamping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tilt.reading = c.reading;
    // Five seconds are enough for the smoothed position to settle within 0.01 of its target, even
    // coming from the previous case's end point.
    t.Run(5);
    EXPECT_NEAR(Position().x, c.x, 0.01);
    EXPECT_NEAR(Position().y, c.y, 0.01);
    EXPECT_FLOAT_EQ(Position().z, 0);
  }
  // The smoothing: the first frame of a new tilt moves only part of the way.
  tilt.reading = {};
  // Returns the image to the centre first, as the last case left it at (-50, -50).
  t.Run(5);
  tilt.reading = {0.2f, 0, -1};
  t.Frame();
  // The target is -28, so one frame must end strictly between -14 and 0: moved, but less than half
  // way.
  EXPECT_GT(Position().x, -28 * 0.5f);
  EXPECT_LT(Position().x, 0);
}

}  // namespace
}  // namespace vz
