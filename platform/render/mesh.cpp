/*
 * Builds simple solids as lists of triangles and keeps the ball around them. Most makers hand the
 * corners of each face to AddOutward, which settles the winding against a point inside the solid
 * and lets AddFace fan the face into triangles; Ring instead joins turned copies of a Box through
 * Append. AddFace leaves the bounds alone, so whoever adds faces has to call RecalculateBounds
 * after the last one.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vz {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec3 Centroid(const std::vector<Vec3>& points) {
  Vec3 sum;
  for (Vec3 p : points) sum += p;
  return points.empty() ? sum : sum / static_cast<float>(points.size());
}

// A face of a convex solid, turned to face away from the solid's centre whatever order its
// corners come in.
void AddOutward(Mesh& mesh, std::vector<Vec3> corners, Vec3 solidCentre, Color color) {
  if (corners.size() < 3) return;
  // The first three corners speak for the whole face, so it has to be flat and convex and those
  // three must not lie on one line.
  Vec3 normal = Vec3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
  // A normal that leans towards the centre means the corners run the wrong way round. Reversing
  // all but the first flips the winding and keeps the corner that the fan starts from: a, b, c, d
  // becomes a, d, c, b.
  if (Vec3::Dot(normal, Centroid(corners) - solidCentre) < 0) std::reverse(corners.begin() + 1, corners.end());
  mesh.AddFace(corners, color);
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsCenter = {};
    boundsRadius = 0;
    return;
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (Vec3 v : vertices) {
    lo = Vec3::Min(lo, v);
    hi = Vec3::Max(hi, v);
  }
  // The middle of the box around the vertices, then the distance to the farthest one: a ball that
  // holds them all, though not always the smallest.
  boundsCenter = (lo + hi) * 0.5f;
  boundsRadius = 0;
  for (Vec3 v : vertices) boundsRadius = std::max(boundsRadius, Vec3::Distance(v, boundsCenter));
}

void Mesh::Append(const Mesh& other, const Matrix4x4& placement) {
  int base = static_cast<int>(vertices.size());
  bool withUv = !other.uv.empty() || !uv.empty();
  // Coordinates exist for all vertices or for none. Once either mesh has them, the vertices
  // already here are padded, because the world pass uses them only when there is one per vertex.
  if (withUv) uv.resize(vertices.size());
  for (std::size_t i = 0; i < other.vertices.size(); ++i) {
    vertices.push_back(placement.MultiplyPoint(other.vertices[i]));
    colors.push_back(i < other.colors.size() ? other.colors[i] : Color::White());
    if (withUv) uv.push_back(i < other.uv.size() ? other.uv[i] : Vec2{});
  }
  for (int index : other.triangles) triangles.push_back(base + index);
  RecalculateBounds();
}

void Mesh::AddFace(const std::vector<Vec3>& corners, Color color) {
  int base = static_cast<int>(vertices.size());
  for (Vec3 c : corners) {
    vertices.push_back(c);
    colors.push_back(color);
  }
  if (!uv.empty()) uv.resize(vertices.size());
  // A face of n corners makes n - 2 triangles: five corners give (0, 1, 2), (0, 2, 3) and (0, 3,
  // 4).
  for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
    triangles.push_back(base);
    triangles.push_back(base + i);
    triangles.push_back(base + i + 1);
  }
}

Mesh Mesh::Box(Vec3 size, Color color) {
  Mesh mesh;
  Vec3 h = size * 0.5f;
  auto corner = [&](int sx, int sy, int sz) { return Vec3{h.x * sx, h.y * sy, h.z * sz}; };
  // Each row walks around the edge of its face, since corners out of turn would make a fan that
  // overlaps itself. The direction of the walk does not matter here, as AddOutward settles it.
  const std::array<std::array<int, 3>, 4> faces[6] = {
      {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},     {{{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}}},
      {{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}},     {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
      {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},     {{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}},
  };
  for (const auto& face : faces) {
    std::vector<Vec3> corners;
    corners.reserve(face.size());
    for (const auto& c : face) corners.push_back(corner(c[0], c[1], c[2]));
    AddOutward(mesh, corners, {}, color);
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Prism(int sides, float radius, float height, Color side, Color caps) {
  Mesh mesh;
  sides = std::max(sides, 3);
  std::vector<Vec3> top, bottom;
  for (int i = 0; i < sides; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    top.push_back({radius * std::cos(a), height / 2, radius * std::sin(a)});
    bottom.push_back({radius * std::cos(a), -height / 2, radius * std::sin(a)});
  }
  for (int i = 0; i < sides; ++i) {
    // Wraps around, so the last side joins the last corner to the first.
    int j = (i + 1) % sides;
    AddOutward(mesh, {bottom[i], bottom[j], top[j], top[i]}, {}, side);
  }
  // Both rings run the same way round, so AddOutward reverses one of the caps to make each face
  // away from the middle.
  AddOutward(mesh, top, {}, caps);
  AddOutward(mesh, bottom, {}, caps);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Spike(int sides, float radius, float height, Color color) {
  Mesh mesh;
  sides = std::max(sides, 3);
  // The reference point sits a quarter of the way up, because the origin is the middle of the
  // base: measured from there, the base would have no outward direction.
  Vec3 tip{0, height, 0}, inside{0, height / 4, 0};
  std::vector<Vec3> base;
  for (int i = 0; i < sides; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    base.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
  }
  for (int i = 0; i < sides; ++i) AddOutward(mesh, {base[i], base[(i + 1) % sides], tip}, inside, color);
  AddOutward(mesh, base, inside, color);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Icosphere(float radius, int subdivisions, Color color) {
  // With t the golden ratio, the twelve points are the corners of a regular icosahedron, all
  // equally far from the origin.
  const float t = (1 + std::sqrt(5.0f)) / 2;
  std::vector<Vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<std::array<Vec3, 3>> faces;
  const int index[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                            {3, 8, 9},   {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (const auto& f : index)
    faces.push_back({points[f[0]].Normalized() * radius, points[f[1]].Normalized() * radius,
                     points[f[2]].Normalized() * radius});
  // Each round cuts a face at the middles of its edges into three corner pieces and a central one,
  // so two rounds make 20 * 4 * 4 = 320 faces. The middles lie inside the ball and are pushed out
  // to the radius first.
  for (int s = 0; s < subdivisions; ++s) {
    std::vector<std::array<Vec3, 3>> finer;
    for (const auto& f : faces) {
      Vec3 ab = ((f[0] + f[1]) * 0.5f).Normalized() * radius, bc = ((f[1] + f[2]) * 0.5f).Normalized() * radius,
           ca = ((f[2] + f[0]) * 0.5f).Normalized() * radius;
      finer.push_back({f[0], ab, ca});
      finer.push_back({f[1], bc, ab});
      finer.push_back({f[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    faces = std::move(finer);
  }
  Mesh mesh;
  for (const auto& f : faces) AddOutward(mesh, {f[0], f[1], f[2]}, {}, color);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Ring(int segments, float radius, float thickness, Color color) {
  Mesh mesh;
  segments = std::max(segments, 3);
  // For a radius of 1 and 12 segments the share of the circumference is 0.524, stretched to 0.565.
  float piece = 2 * kPi * radius / static_cast<float>(segments) * 1.08f;  // a little overlap closes the joints
  Mesh part = Box({piece, thickness, thickness}, color);
  for (int i = 0; i < segments; ++i) {
    float degrees = 360.0f * static_cast<float>(i) / static_cast<float>(segments);
    Quaternion turn = Quaternion::Euler(0, degrees, 0);
    // The offset and the piece turn by the same angle, which keeps its long x side along the
    // circle.
    mesh.Append(part, Matrix4x4::TRS(turn * Vec3{0, 0, radius}, turn, {1, 1, 1}));
  }
  return mesh;
}

Mesh Mesh::Quad(float size, Color color) {
  Mesh mesh;
  float h = size / 2;
  mesh.uv.reserve(4);
  // A square has no inside, so a point below it stands in for the solid's centre and makes the
  // face look up.
  AddOutward(mesh, {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, -1, 0}, color);
  // Texture coordinates follow the corners: u along x, v down the picture towards -z.
  mesh.uv.clear();
  // Worked out from the stored positions, since AddOutward may have reordered the corners. With a
  // size of 2, (-1, 0, 1) gets (0, 0) and (1, 0, -1) gets (1, 1).
  for (Vec3 v : mesh.vertices) mesh.uv.push_back({(v.x + h) / size, (h - v.z) / size});
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace vz
