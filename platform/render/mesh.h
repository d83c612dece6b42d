#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/matrix4x4.h"

namespace vz {

// Triangles of the 3D world in an object's own space. Each triangle's corners go clockwise seen
// from the side it faces (its outside), which is the side that is drawn. Corners are not shared
// between faces, so that every face keeps its own colour under flat shading.
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Color> colors;    // one per vertex
  std::vector<Vec2> uv;         // one per vertex, 0 to 1 across a texture; may be empty
  std::vector<int> triangles;   // three vertex indices each

  // The ball that holds every vertex, for leaving out what the camera cannot see.
  Vec3 boundsCenter;
  float boundsRadius = 0;
  void RecalculateBounds();

  // Adds a copy of `other`, placed by `placement`, and keeps the bounds.
  void Append(const Mesh& other, const Matrix4x4& placement = Matrix4x4::Identity());
  // One face: a triangle or a flat polygon of corners in clockwise order, fanned from the first.
  void AddFace(const std::vector<Vec3>& corners, Color color);

  // A box about the origin.
  static Mesh Box(Vec3 size, Color color);
  // An upright prism about the origin: a regular polygon of `sides` corners at `radius`, from
  // -height/2 to +height/2; side and cap colours apart. Many sides make a cylinder or a coin.
  static Mesh Prism(int sides, float radius, float height, Color side, Color caps);
  // A pyramid of `sides` sides on a base of `radius` at y = 0, its tip at (0, height, 0).
  static Mesh Spike(int sides, float radius, float height, Color color);
  // The twenty-faced ball about the origin, its corners at `radius`, split `subdivisions` times
  // (each split makes four faces of one) towards a sphere.
  static Mesh Icosphere(float radius, int subdivisions, Color color);
  // A ring lying flat (in x and z) about the origin, of `segments` boxy pieces.
  static Mesh Ring(int segments, float radius, float thickness, Color color);
  // A flat square in x and z facing up (+y), `size` across, with texture coordinates.
  static Mesh Quad(float size, Color color);
};

}  // namespace vz
