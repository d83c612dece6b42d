#pragma once

#include "platform/engine/math.h"

namespace vz {

// The tints of a button, toggle or slider by state. The drawn tint is the state's colour times
// colorMultiplier, faded over fadeDuration seconds of real time.
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor = Color::Bytes(245, 245, 245);
  Color pressedColor = Color::Bytes(200, 200, 200);
  Color selectedColor = Color::Bytes(245, 245, 245);
  Color disabledColor = Color::Bytes(200, 200, 200, 128);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

}  // namespace vz
