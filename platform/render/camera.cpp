/*
 * Carries points of the world onto the canvas: WorldToView brings a point into the camera's axes,
 * and ToCanvas divides it by its depth, scaled by Focal.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine/game_object.h"

namespace vz {
namespace {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

}  // namespace

Matrix4x4 Camera::WorldToView() const {
  const GameObject& object = gameObject();
  return Matrix4x4::TRS(object.WorldPosition(), object.WorldRotation(), {1, 1, 1}).Inverse();
}

float Camera::Focal() const {
  // Degrees times pi / 360 is half the angle in radians; 60 degrees give 960 / tan(30 degrees),
  // about 1663.
  return (kCanvasHeight / 2) / std::tan(fieldOfView * std::numbers::pi_v<float> / 360);
}

Vec2 Camera::ToCanvas(Vec3 view, float focal) {
  return {kCanvasWidth / 2 + view.x * focal / view.z, kCanvasHeight / 2 - view.y * focal / view.z};
}

std::optional<Camera::Projected> Camera::Project(Vec3 world) const {
  Vec3 p = WorldToView().MultiplyPoint(world);
  if (p.z < nearClip || p.z > farClip) return std::nullopt;
  return Projected{ToCanvas(p, Focal()), p.z};
}

}  // namespace vz
