#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/engine/math.h"

namespace vz {

enum class Easing { Linear, EaseIn, EaseOut, EaseInOut };
enum class TweenProperty { Position, Scale, OffsetMin, OffsetMax, AnchorMin, AnchorMax, Color, Active };

// One property of one object moving to a value during part of an animator state.
// `target` names the object: empty for the animator's own object, else a descendant by name
// ("panel") or a path of names below the animator's object ("panel/title").
// Without `from` the tween starts from the value found when the state begins.
// The tween runs from `start` to `end`, fractions of the state's duration. An Active tween has no
// in-between: it sets its value once the state reaches `end` (0 for at once).
struct Tween {
  std::string target;
  TweenProperty property = TweenProperty::Position;
  std::optional<std::array<float, 4>> from;
  std::array<float, 4> to{};
  float start = 0, end = 1;

  static Tween Move(std::string target, Vec3 to);
  static Tween Move(std::string target, Vec3 from, Vec3 to);
  static Tween Scale(std::string target, Vec3 to);
  static Tween Scale(std::string target, Vec3 from, Vec3 to);
  static Tween Offsets(std::string target, TweenProperty which, Vec2 to);  // OffsetMin/Max, AnchorMin/Max
  static Tween Offsets(std::string target, TweenProperty which, Vec2 from, Vec2 to);
  static Tween Fade(std::string target, Color to);  // the colour of the target's graphic
  static Tween Fade(std::string target, Color from, Color to);
  static Tween Active(std::string target, bool active, float at);

  // The eased share of the way at a fraction of the state.
  float Progress(float stateFraction, Easing easing) const;
  static float Ease(Easing easing, float t);
};

}  // namespace vz
