/*
 * Builds, chains and inverts 3 x 4 affine placements. The fourth row is not stored, so products
 * and inverses handle the translation column apart from the 3 x 3 part.
 */
#include "platform/engine/matrix4x4.h"

#include <algorithm>
#include <cmath>

namespace vz {

Matrix4x4 Matrix4x4::TRS(Vec3 position, Quaternion rotation, Vec3 scale) {
  // A quaternion off unit length would leak extra scale or skew into the entries below.
  Quaternion q = rotation.Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  const float rot[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
  const float s[3] = {scale.x, scale.y, scale.z};
  const float t[3] = {position.x, position.y, position.z};
  for (int row = 0; row < 3; ++row) {
    // Scaling columns, not rows, applies the scale before the rotation, along the object's own
    // axes.
    for (int col = 0; col < 3; ++col) r.m[row][col] = rot[row][col] * s[col];
    r.m[row][3] = t[row];
  }
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col)
      r.m[row][col] = m[row][0] * o.m[0][col] + m[row][1] * o.m[1][col] + m[row][2] * o.m[2][col];
    // Only this column meets the implied 1 of the last row: scale 2, move 10 times a child at 3
    // gives 2 * 3 + 10 = 16.
    r.m[row][3] += m[row][3];
  }
  return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
  const float a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
              h = m[2][1], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // The determinant follows the cube of a uniform scale, so 0.00005 (about 1.25e-13) already
  // counts as flat.
  if (std::abs(det) < 1e-12f) return Identity();
  float k = 1 / det;
  Matrix4x4 r;
  const float inv[3][3] = {{(e * i - f * h) * k, (c * h - b * i) * k, (b * f - c * e) * k},
                           {(f * g - d * i) * k, (a * i - c * g) * k, (c * d - a * f) * k},
                           {(d * h - e * g) * k, (b * g - a * h) * k, (a * e - b * d) * k}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r.m[row][col] = inv[row][col];
    // The move came last, so it is undone through the inverted 3 x 3: scale 2, move 10 becomes
    // scale 0.5, move -5.
    r.m[row][3] = -(inv[row][0] * m[0][3] + inv[row][1] * m[1][3] + inv[row][2] * m[2][3]);
  }
  return r;
}

// Column lengths are the stretch of each axis; squaring drops the sign of mirrored scales.
float Matrix4x4::MaxScale() const {
  float best = 0;
  for (int col = 0; col < 3; ++col)
    best = std::max(best, std::sqrt(m[0][col] * m[0][col] + m[1][col] * m[1][col] + m[2][col] * m[2][col]));
  return best;
}

}  // namespace vz
