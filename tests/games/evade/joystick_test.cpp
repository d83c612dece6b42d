/*
 * Drives the stick of the evade scene by moving its knob and calling the pointer handlers, then
 * checks where the character and the camera stand after a stretch of manual time.
 */
#include "games/evade/joystick.h"

#include <gtest/gtest.h>

#include "tests/games/evade/evade_fixture.h"

namespace vz {
namespace {

using EvadeJoystick = test::EvadeTest;

TEST_F(EvadeJoystick, WhilePressedTheCharacterHeadsForTheKnobsPointAtItsSpeedAndFacesIt) {
  GameObject& character = Object("player");
  GameObject& knob = Object("ui/joystick/knob");
  knob.transform.position = {3, -4, 0};  // right, and up the screen: towards +z
  stick->OnPointerDown();
  t.Run(1.0);
  // The knob's screen x and negated y become world x and z, and the height stays the character's:
  // (3, -4) gives (3, 11, 4).
  EXPECT_EQ(stick->targetPos, (Vec3{3, 11, 4}));
  Vec3 at = character.transform.position;
  EXPECT_NEAR(Vec3::Distance(at, {0, 11, 0}), 2, 1e-3) << "two units a second";
  EXPECT_NEAR(at.x / at.z, 0.75f, 1e-3) << "straight at the point";
  Vec3 facing = character.transform.Forward();
  // The point is 5 units away, so the direction is (3/5, 4/5).
  EXPECT_NEAR(facing.x, 0.6f, 1e-3);
  EXPECT_NEAR(facing.z, 0.8f, 1e-3);
  // Four seconds at two units would cover 8, more than the 5 there are, so this shows that it does
  // not overshoot.
  t.Run(3.0);
  EXPECT_EQ(character.transform.position, (Vec3{3, 11, 4})) << "and stops on it";

  stick->OnPointerUp();
  knob.transform.position = {-3, 0, 0};
  t.Run(1.0);
  EXPECT_EQ(character.transform.position, (Vec3{3, 11, 4})) << "released: it stays";
  EXPECT_TRUE(game->isGameStarted);
  stick->OnPointerDown();
  EXPECT_EQ(stick->camdistance, Joystick::kPlayDistance) << "a press during the run changes nothing else";
}

TEST_F(EvadeJoystick, TheCameraGlidesAfterTheCharacterAndLooksAtIt) {
  GameObject& camera = Object("camera");
  GameObject& character = Object("player");
  character.transform.position = {2, 11, 0};
  t.Frame();
  // A sixtieth of the way from where it was to two units right of the start point.
  Vec3 wanted = Vec3{2, 11, 0} + Vec3{0, 13, -14};
  // Only x differs between the two places, so the camera moves by 2/60, about 0.033, and stays at
  // height 24.
  Vec3 expected = Vec3::Lerp({0, 24, -14}, wanted, 1.0f / 60);
  Vec3 at = camera.transform.position;
  EXPECT_NEAR(at.x, expected.x, 1e-4);
  EXPECT_NEAR(at.y, expected.y, 1e-4);
  Vec3 towards = (character.transform.position - at).Normalized();
  Vec3 looking = camera.transform.Forward();
  EXPECT_NEAR(Vec3::Dot(towards, looking), 1, 1e-5);

  StartRun();
  // A glide by a share of the remaining distance never quite arrives, hence the tolerance. At a
  // sixtieth a frame, 600 frames leave about 0.00004 of the way.
  t.Run(10.0);
  Vec3 close = character.transform.position + Joystick::kPlayDistance;
  EXPECT_LT(Vec3::Distance(camera.transform.position, close), 0.01f) << "close behind the character for play";
}

}  // namespace
}  // namespace vz
