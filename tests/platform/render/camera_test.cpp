/*
 * Checks how a camera carries a world point to canvas pixels and a depth. One camera is made in a
 * scene and aimed anew for each row of a table, so every row sets both position and rotation and
 * leaves nothing over from the row before.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(Camera, ProjectsTheWorldOntoTheCanvasAsItLooksAlongItsTurnedAxis) {
  // At 90 degrees of field of view the canvas's half height, 960, spans a slope of one.
  struct Case {
    const char* name;
    Vec3 position, rotation, point;
    std::optional<Vec2> canvas;
    float depth;
  };
  // The centre is (540, 960) and y grows downwards: a point 5 up at depth 10 lands 960 * 5 / 10 =
  // 480 higher, at y = 480.
  const Case cases[] = {
      {"straight ahead", {0, 0, -10}, {}, {0, 0, 0}, Vec2{540, 960}, 10},
      {"up and right of the centre", {0, 0, -10}, {}, {5, 5, 0}, Vec2{540 + 480, 960 - 480}, 10},
      {"behind it", {0, 0, 10}, {}, {0, 0, 0}, std::nullopt, 0},
      {"turned right to face +x", {}, {0, 90, 0}, {10, 0, 0}, Vec2{540, 960}, 10},
      {"tilted down to face below", {}, {90, 0, 0}, {0, -10, 0}, Vec2{540, 960}, 10},
      {"rolled a quarter: the world's up lies to its right", {0, 0, -10}, {0, 0, 90}, {0, 5, 0}, Vec2{540 + 480, 960}, 10},
      {"beyond the far plane", {0, 0, -2000}, {}, {0, 0, 0}, std::nullopt, 0},
  };
  test::TestEngine t;
  Camera* camera = nullptr;
  t.Load([&](Scene& scene) { camera = &scene.CreateObject("world").AddComponent<Camera>(); });
  camera->fieldOfView = 90;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->transform().position = c.position;
    camera->transform().SetEulerAngles(c.rotation);
    auto projected = camera->Project(c.point);
    // Must stop the test on a mismatch, since c.canvas is dereferenced below whenever a projection
    // came back.
    ASSERT_EQ(projected.has_value(), c.canvas.has_value());
    if (!projected) continue;
    EXPECT_NEAR(projected->canvas.x, c.canvas->x, 1e-2);
    EXPECT_NEAR(projected->canvas.y, c.canvas->y, 1e-2);
    EXPECT_NEAR(projected->depth, c.depth, 1e-4);
  }
}

}  // namespace
}  // namespace vz
