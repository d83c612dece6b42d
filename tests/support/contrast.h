#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"

namespace vz::test {

// How readable one colour is on another, as the accessibility guidelines measure it: the ratio of
// their relative luminances (each plus 0.05), from 1 (the same) to 21 (black on white).

inline double Linear(float channel) {
  double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double RelativeLuminance(const Color& c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

inline double ContrastRatio(const Color& a, const Color& b) {
  double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` drawn over the opaque `below`, by its alpha.
inline Color Over(const Color& top, const Color& below) {
  float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// What every text of the app must reach against what is drawn behind it. A rim (a text outline)
// may carry the edge of the glyphs, but the fill must still stand out from the background by itself.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kFillContrastWithRim = 3.0;
// Icons and other graphics that tell a state.
inline constexpr double kGraphicContrast = 3.0;

// Whether a text of `fill` on `background`, with an optional rim, reads: the fill reaches the text
// contrast on the background, or at least the fill contrast while the rim reaches the text contrast
// against the fill.
inline bool TextReads(double fillOnBackground, double fillOnRim) {
  return fillOnBackground >= kTextContrast ||
         (fillOnBackground >= kFillContrastWithRim && fillOnRim >= kTextContrast);
}

}  // namespace vz::test
