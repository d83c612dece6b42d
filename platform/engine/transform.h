#pragma once

#include "platform/engine/math.h"

namespace vz {

// Position, rotation (Euler angles in degrees) and scale, relative to the parent.
// For UI objects the position is a translation of the layout box, which is how marquees and
// animations move widgets.
struct Transform {
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
};

// Where a UI object sits inside its parent's rectangle, in reference units with y growing
// downwards. Each edge is placed at its anchor (a fraction of the parent's size) plus an offset.
struct LayoutBox {
  Vec2 anchorMin{0, 0};  // left, top anchors
  Vec2 anchorMax{0, 0};  // right, bottom anchors
  Vec2 offsetMin{0, 0};  // left and top edge offsets
  Vec2 offsetMax{0, 0};  // right and bottom edge offsets
  Vec2 pivot{0.5f, 0.5f};

  // A fixed rectangle at the parent's top-left corner.
  static LayoutBox Rect(float left, float top, float width, float height) {
    return {{0, 0}, {0, 0}, {left, top}, {left + width, top + height}, {0.5f, 0.5f}};
  }
  // Fills the parent, inset by the given margins.
  static LayoutBox Fill(float left = 0, float top = 0, float right = 0, float bottom = 0) {
    return {{0, 0}, {1, 1}, {left, top}, {-right, -bottom}, {0.5f, 0.5f}};
  }
  // How far the upper edge has moved up from its anchor: grows as scrolled content moves up.
  float TopOffset() const { return -offsetMin.y; }
  // Moves the box vertically, keeping its height.
  void SetTopOffset(float up) {
    float height = offsetMax.y - offsetMin.y;
    offsetMin.y = -up;
    offsetMax.y = -up + height;
  }
};

}  // namespace vz
