#pragma once

#include <algorithm>

#include "platform/engine/math.h"

namespace vz {

// An axis-aligned rectangle in reference units: x, y is the top-left corner, y grows downwards.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Empty() const { return width <= 0 || height <= 0; }
  // Left and top edges inside, right and bottom edges outside, so neighbours never share a point.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  Rect Intersect(const Rect& o) const {
    float left = std::max(x, o.x), top = std::max(y, o.y);
    float right = std::min(xMax(), o.xMax()), bottom = std::min(yMax(), o.yMax());
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
  }
  // The largest rectangle of the given width:height ratio centred inside this one (preserve aspect).
  Rect FitAspect(float aspect) const {
    if (aspect <= 0 || Empty()) return *this;
    if (width / height > aspect) {
      float w = height * aspect;
      return {x + (width - w) / 2, y, w, height};
    }
    float h = width / aspect;
    return {x, y + (height - h) / 2, width, h};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vz
