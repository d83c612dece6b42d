#pragma once

#include "platform/engine/math.h"
#include "platform/engine/quaternion.h"

namespace vz {

// An affine placement of the 3D world: a scale, then a rotation, then a move (rows of a 3 x 4
// matrix; the fourth row is always 0 0 0 1). Hierarchies multiply them, parent first.
struct Matrix4x4 {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vec3 position, Quaternion rotation, Vec3 scale);

  // `*this` after `o`: (parent * child) places the child's points in the parent's space.
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // A direction: turned and scaled, not moved.
  Vec3 MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Vec3 Position() const { return {m[0][3], m[1][3], m[2][3]}; }
  // The inverse placement; a placement that squashes space flat gives the identity.
  Matrix4x4 Inverse() const;
  // How much the placement stretches lengths at most along its axes.
  float MaxScale() const;
};

}  // namespace vz
