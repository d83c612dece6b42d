/*
 * Checks the maths of placing objects: turning about an object's own axes, the Vec3 helpers, and
 * the way from a child's local values to world space and back. Results of floating-point
 * trigonometry are compared within a tolerance.
 */
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "tests/platform/engine/expect_near.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

using test::ExpectNear;

TEST(Transform, RotateTurnsAboutTheObjectsOwnAxes) {
  Transform t;
  t.SetEulerAngles({0, 90, 0});  // facing right
  t.Rotate({90, 0, 0});          // tilting down about its own x, which now lies along the world's -z
  ExpectNear(t.Forward(), {0, -1, 0});
  ExpectNear(t.Up(), {1, 0, 0});
  Transform spun;
  // 720 turns of half a degree make 360, so only the rounding error gathered on the way may
  // remain.
  for (int i = 0; i < 720; ++i) spun.Rotate({0, 0.5f, 0});
  EXPECT_LT(Quaternion::Angle(spun.rotation, Quaternion::Identity()), 0.05f) << "a whole turn in small steps";
}

TEST(Transform, VectorHelpersMoveAndBlend) {
  struct Case {
    const char* name;
    Vec3 from, to;
    float step;
    Vec3 expected;
  };
  // In the first row the target is 5 away (3 on x, 4 on z), so a step of 1 covers a fifth: 0.6 and
  // 0.8.
  const Case moves[] = {
      {"a step on the way", {0, 11, 0}, {3, 11, 4}, 1, {0.6f, 11, 0.8f}},
      {"a step past the target lands on it", {0, 0, 0}, {0, 0, 0.5f}, 2, {0, 0, 0.5f}},
      {"no step", {1, 2, 3}, {4, 5, 6}, 0, {1, 2, 3}},
      {"already there", {1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
  };
  for (const Case& c : moves) {
    SCOPED_TRACE(c.name);
    ExpectNear(Vec3::MoveTowards(c.from, c.to, c.step), c.expected);
  }
  ExpectNear(Vec3::Lerp({0, 0, 0}, {10, 20, 30}, 0.25f), {2.5f, 5, 7.5f});
  // The blend factor is clamped to 0..1: 4 gives the end and -1 the start.
  ExpectNear(Vec3::Lerp({0, 0, 0}, {10, 20, 30}, 4), {10, 20, 30});
  ExpectNear(Vec3::Lerp({0, 0, 0}, {10, 20, 30}, -1), {0, 0, 0});
  ExpectNear(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
  ExpectNear(Vec3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f});
  // A zero vector has no direction and stays zero.
  EXPECT_EQ(Vec3{}.Normalized(), Vec3{});
}

TEST(Transform, ChildrenSitInTheirParentsPlacedTurnedAndScaledSpace) {
  test::TestEngine t;
  GameObject *parent = nullptr, *child = nullptr;
  t.Load([&](Scene& s) {
    parent = &s.CreateObject("parent");
    child = &parent->AddChild("child");
  });
  parent->transform.position = {10, 0, 0};
  parent->transform.SetEulerAngles({0, 90, 0});
  parent->transform.scale = {2, 2, 2};
  child->transform.position = {0, 1, 1};  // one up and one ahead of the parent, in its units
  // The offset (0, 1, 1) doubles to (0, 2, 2), the quarter turn carries +z to +x and gives (2, 2,
  // 0), and the parent's position makes it (12, 2, 0).
  ExpectNear(child->WorldPosition(), {12, 2, 0});
  ExpectNear(child->LocalToWorldMatrix().MultiplyPoint({0, 0, 0}), {12, 2, 0});
  EXPECT_LT(Quaternion::Angle(child->WorldRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);

  // The same way back: less the parent's position this is (0, 4, -6), turned back (6, 4, 0), and
  // halved (3, 2, 0).
  child->SetWorldPosition({10, 4, -6});
  ExpectNear(child->transform.position, {3, 2, 0});
  ExpectNear(child->WorldPosition(), {10, 4, -6});

  child->LookAt({10, 4, 0});  // straight along the world's +z
  ExpectNear(child->WorldRotation() * Vec3::Forward(), {0, 0, 1});
  ExpectNear(child->WorldRotation() * Vec3::Up(), {0, 1, 0});
  Quaternion before = child->transform.rotation;
  child->LookAt(child->WorldPosition());
  EXPECT_EQ(child->transform.rotation, before) << "a target at its own place turns nothing";

  Matrix4x4 m = child->LocalToWorldMatrix();
  ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({1, 2, 3})), {1, 2, 3});
  EXPECT_NEAR(m.MaxScale(), 2, 1e-5);
}

}  // namespace
}  // namespace vz
