#include "platform/render/camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine/game_object.h"

namespace vz {
namespace {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

// Undoes a turn about one axis: (a, b) are the two coordinates that the turn moves.
void Unturn(float& a, float& b, float degrees) {
  float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  float turnedA = a * c - b * s, turnedB = a * s + b * c;
  a = turnedA;
  b = turnedB;
}

}  // namespace

std::optional<Camera::Projected> Camera::Project(Vec3 world) const {
  const Transform& t = gameObject().transform;
  Vec3 p = world - t.position;
  // Into the camera's own axes: the turns undone in the reverse order of their making.
  Unturn(p.x, p.z, t.rotation.y);
  Unturn(p.z, p.y, t.rotation.x);
  Unturn(p.x, p.y, -t.rotation.z);
  if (p.z < nearClip || p.z > farClip) return std::nullopt;
  float focal = (kCanvasHeight / 2) / std::tan(Radians(fieldOfView) / 2);
  return Projected{{kCanvasWidth / 2 + p.x * focal / p.z, kCanvasHeight / 2 - p.y * focal / p.z}, p.z};
}

}  // namespace vz
