/*
 * Builds tweens from typed values and turns a state's fraction into an eased share of the way. The
 * factories pack their values into four floats, so one struct serves vectors, colours and flags.
 * Progress maps the fraction into the tween's own window and hands it to Ease.
 */
#include "platform/ui/tween.h"

#include <algorithm>

namespace vz {
namespace {

std::array<float, 4> Of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
std::array<float, 4> Of(Vec2 v) { return {v.x, v.y, 0, 0}; }
std::array<float, 4> Of(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

Tween Tween::Move(std::string target, Vec3 to) { return {std::move(target), TweenProperty::Position, std::nullopt, Of(to)}; }
Tween Tween::Move(std::string target, Vec3 from, Vec3 to) {
  return {std::move(target), TweenProperty::Position, Of(from), Of(to)};
}
Tween Tween::Scale(std::string target, Vec3 to) { return {std::move(target), TweenProperty::Scale, std::nullopt, Of(to)}; }
Tween Tween::Scale(std::string target, Vec3 from, Vec3 to) {
  return {std::move(target), TweenProperty::Scale, Of(from), Of(to)};
}
Tween Tween::Offsets(std::string target, TweenProperty which, Vec2 to) { return {std::move(target), which, std::nullopt, Of(to)}; }
Tween Tween::Offsets(std::string target, TweenProperty which, Vec2 from, Vec2 to) {
  return {std::move(target), which, Of(from), Of(to)};
}
Tween Tween::Fade(std::string target, Color to) { return {std::move(target), TweenProperty::Color, std::nullopt, Of(to)}; }
Tween Tween::Fade(std::string target, Color from, Color to) {
  return {std::move(target), TweenProperty::Color, Of(from), Of(to)};
}
Tween Tween::Active(std::string target, bool active, float at) {
  // The flag travels as 1 or 0 in the first slot; equal start and end make Progress a step.
  Tween t{std::move(target), TweenProperty::Active, std::nullopt, {active ? 1.0f : 0.0f, 0, 0, 0}};
  t.start = t.end = at;
  return t;
}

float Tween::Progress(float stateFraction, Easing easing) const {
  // An empty window is caught here, before the division below could divide by zero.
  if (end <= start) return stateFraction >= end ? 1.0f : 0.0f;
  // From 0.2 to 0.6, a fraction of 0.3 gives 0.25, which EaseIn turns into 0.0625.
  return Ease(easing, std::clamp((stateFraction - start) / (end - start), 0.0f, 1.0f));
}

float Tween::Ease(Easing easing, float t) {
  switch (easing) {
    case Easing::Linear: return t;
    case Easing::EaseIn: return t * t;
    case Easing::EaseOut: return 1 - (1 - t) * (1 - t);
    case Easing::EaseInOut: return t * t * (3 - 2 * t);
  }
  return t;
}

}  // namespace vz
