/*
 * Converts between quaternions and Euler angles, axis turns and look directions, and blends and
 * compares rotations. Callers see degrees; the trigonometry runs in radians. A zero axis,
 * direction or quaternion yields the identity, which avoids dividing by zero.
 */
#include "platform/engine/quaternion.h"

#include <cmath>
#include <numbers>

namespace vz {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;

float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 and the next line makes it 270.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360;
  // fmod of a hair below 0 can round up to exactly 360.
  return wrapped >= 360 ? 0 : wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(Vec3 degrees) {
  float hx = degrees.x * kRadians / 2, hy = degrees.y * kRadians / 2, hz = degrees.z * kRadians / 2;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  // The rightmost factor turns first: z, x, then y. EulerAngles unpacks this same order, so change
  // both together.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vec3 axis) {
  Vec3 a = axis.Normalized();
  if (a == Vec3{}) return Identity();
  float half = degrees * kRadians / 2;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f == Vec3{}) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  // With `up` parallel to f the cross product vanishes. The substitute is z unless f is itself
  // near z; looking straight down then gives r = +x and a top towards +z.
  if (r.Length() < 1e-6f) r = Vec3::Cross(std::abs(f.z) < 0.9f ? Vec3::Forward() : Vec3::Right(), f);
  r = r.Normalized();
  Vec3 u = Vec3::Cross(f, r);
  // The rotation whose matrix has the columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component known to be well away from zero. A half turn
  // about y has trace -1 and w = 0, so the m11 branch runs: s = 4, q = (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float cosine = Dot(from, to);
  // q and -q are the same rotation, so flipping one end changes only the path.
  if (cosine < 0) {  // the shorter way round
    to = {-to.x, -to.y, -to.z, -to.w};
    cosine = -cosine;
  }
  float a = 1 - t, b = t;
  // Nearly equal rotations would divide by a sine close to zero; they keep the linear weights, and
  // the final Normalized restores unit length.
  if (cosine < 0.9995f) {
    float angle = std::acos(cosine), s = std::sin(angle);
    a = std::sin((1 - t) * angle) / s;
    b = std::sin(t * angle) / s;
  }
  return Quaternion{from.x * a + to.x * b, from.y * a + to.y * b, from.z * a + to.z * b, from.w * a + to.w * b}
      .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q alike, and the cap stops rounding above 1 from turning acos
  // into NaN.
  float d = std::min(std::abs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2 * std::acos(d) / kRadians;
}

Quaternion Quaternion::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Vec3 Quaternion::EulerAngles() const {
  Quaternion q = Normalized();
  // The rotation matrix's entries that the z-x-y order leaves readable.
  float m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float sinX = std::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sinX), ey, ez;
  // Both atan2 arguments carry a factor cos(x), which cancels until it nears zero at a tilt of 90.
  // Tilt stays within -90..90, so Euler(100, 0, 0) reads back as (80, 180, 180).
  if (std::abs(sinX) < 0.9999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: heading and roll turn about the same axis; all goes to heading.
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z), m20 = 2 * (q.x * q.z - q.w * q.y);
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Wrap360(ex / kRadians), Wrap360(ey / kRadians), Wrap360(ez / kRadians)};
}

}  // namespace vz
