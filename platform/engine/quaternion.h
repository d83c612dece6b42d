#pragma once

#include "platform/engine/math.h"

namespace vz {

// A rotation of the 3D world. Angles are degrees, positive turns clockwise when seen along the
// axis (a turn of 90 about y takes forward to right). Euler angles turn about z, then x, then y,
// so y is the heading, x the tilt and z the roll.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(Vec3 degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  static Quaternion AngleAxis(float degrees, Vec3 axis);
  // Looks along `forward` with the top towards `up`; no turn when `forward` is zero. An `up` along
  // `forward` is replaced by another, so looking straight down still works.
  static Quaternion LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  // From `from` towards `to` along the shorter way, `t` clamped to 0..1.
  static Quaternion Slerp(Quaternion from, Quaternion to, float t);
  // The angle between two rotations, 0 to 180.
  static float Angle(Quaternion a, Quaternion b);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  // Euler angles that give this rotation, each in [0, 360).
  Vec3 EulerAngles() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;
  bool IsIdentity() const { return x == 0 && y == 0 && z == 0 && w == 1; }

  // This rotation after `o`: (a * b) turns by b first, then by a.
  Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const {
    // v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2;
    return v + t * w + Vec3::Cross(q, t);
  }
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

}  // namespace vz
