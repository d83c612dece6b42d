/*
 * Turns the device's tilt into a small drift of an image. The start stretches the image past its
 * parent and records the reference tilt; each frame then smooths twice, first the direction kept
 * between frames, then the position that chases it.
 */
#include "menus/parallax_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/service.h"
#include "platform/engine/time.h"

namespace vz {
namespace {

Vec3 NegatedReading() {
  Engine* engine = Service<Engine>::Get();
  const Acceleration a = engine ? engine->input().ReadAcceleration() : Acceleration{};
  return {-a.x, -a.y, -a.z};
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void ParallaxEffect::Start() {
  gameObject().layout = LayoutBox::Fill(-Border, -Border, -Border, -Border);
  _startPosition = NegatedReading();
}

void ParallaxEffect::Update() {
  const Vec3 reading = NegatedReading();
  Vec3 d{reading.x - _startPosition.x, reading.y - _startPosition.y, 0};
  const float squared = d.x * d.x + d.y * d.y;
  // A difference longer than 1 is cut to length 1, so (3, 4) becomes (0.6, 0.8); shorter ones keep
  // their strength.
  if (squared > 1) {
    const float length = std::sqrt(squared);
    d = {d.x / length, d.y / length, 0};
  }
  const float dt = Time::DeltaTime();
  // A frame of 0.02 s at power 5 covers 0.1 of the gap; the clamp stops a long frame from
  // overshooting.
  const float follow = Clamp01(dt * static_cast<float>(DirectionLerpPower));
  d = {_previousDir.x + (d.x - _previousDir.x) * follow, _previousDir.y + (d.y - _previousDir.y) * follow,
       _previousDir.z + (d.z - _previousDir.z) * follow};

  const Vec3 target{d.x * static_cast<float>(ParallaxSpeed), d.y * static_cast<float>(ParallaxSpeed), 0};
  const float ease = Clamp01(dt * static_cast<float>(ParallaxLerpPower));
  Vec3& p = gameObject().transform.position;
  p = {p.x + (target.x - p.x) * ease, p.y + (target.y - p.y) * ease, p.z - p.z * ease};
  p = {std::clamp(p.x, -Border, Border), std::clamp(p.y, -Border, Border), 0};
  _previousDir = d;
}

}  // namespace vz
