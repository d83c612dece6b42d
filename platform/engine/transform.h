#pragma once

#include "platform/engine/math.h"
#include "platform/engine/matrix4x4.h"
#include "platform/engine/quaternion.h"

namespace vz {

// Position, rotation and scale, relative to the parent (a root's are the world's). For UI objects
// the position is a translation of the layout box, which is how marquees and animations move
// widgets, and the rotation's z angle turns the drawn picture.
struct Transform {
  Vec3 position;
  Quaternion rotation;
  Vec3 scale{1, 1, 1};

  Vec3 EulerAngles() const { return rotation.EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { rotation = Quaternion::Euler(degrees); }
  // Turns about the object's own axes, by z, then x, then y degrees.
  void Rotate(Vec3 degrees) { rotation = (rotation * Quaternion::Euler(degrees)).Normalized(); }
  // The object's own axes, in its parent's space.
  Vec3 Forward() const { return rotation * Vec3::Forward(); }
  Vec3 Up() const { return rotation * Vec3::Up(); }
  Vec3 Right() const { return rotation * Vec3::Right(); }
  // How far a UI picture is turned, degrees clockwise on screen: the z angle; unturned ones cost nothing.
  float ScreenAngle() const { return rotation.IsIdentity() ? 0 : rotation.EulerAngles().z; }
  Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(position, rotation, scale); }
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
