/*
 * Checks the meshes that the shape makers build: their triangle counts, the way their faces turn,
 * their bounds and texture coordinates, and how one mesh is appended to another. Two helpers
 * derive a triangle's normal and middle from the index list, and the tests compare these with the
 * shape's known inside or with the upward axis.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>

namespace vz {
namespace {

// The cross product of two edges, not brought to unit length, so just its direction is of use.
// Here t is the place of the triangle's first corner in the index list, a multiple of 3.
Vec3 Normal(const Mesh& mesh, std::size_t t) {
  Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
       c = mesh.vertices[mesh.triangles[t + 2]];
  return Vec3::Cross(b - a, c - a);
}

Vec3 Middle(const Mesh& mesh, std::size_t t) {
  return (mesh.vertices[mesh.triangles[t]] + mesh.vertices[mesh.triangles[t + 1]] + mesh.vertices[mesh.triangles[t + 2]]) /
         3;
}

// A face turns outwards when its normal points away from a point inside, giving a dot product
// above 0. That point must lie strictly within the solid, as one in a face's plane would give 0. A
// cap of n corners takes n - 2 triangles, hence 2 * 6 for the prism's two ends, and a split turns
// each triangle into four: 20 become 80.
TEST(Mesh, TheSolidsAreClosedWithEveryFaceTurnedOutwards) {
  struct Case {
    const char* name;
    std::function<Mesh()> make;
    std::size_t triangles;
    Vec3 inside;
  };
  const Color red{1, 0, 0, 1};
  const Case cases[] = {
      {"box", [&] { return Mesh::Box({2, 1, 3}, red); }, 12, {}},
      {"eight-sided prism", [&] { return Mesh::Prism(8, 1, 0.2f, red, red); }, 8 * 2 + 2 * 6, {}},
      {"four-sided spike", [&] { return Mesh::Spike(4, 0.3f, 1, red); }, 4 + 2, {0, 0.25f, 0}},
      {"icosahedron", [&] { return Mesh::Icosphere(1, 0, red); }, 20, {}},
      {"split once", [&] { return Mesh::Icosphere(1, 1, red); }, 80, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh = c.make();
    ASSERT_EQ(mesh.triangles.size(), 3 * c.triangles);
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3)
      EXPECT_GT(Vec3::Dot(Normal(mesh, t), Middle(mesh, t) - c.inside), 0) << "triangle " << t / 3 << " faces inwards";
    for (Vec3 v : mesh.vertices) EXPECT_LE(Vec3::Distance(v, mesh.boundsCenter), mesh.boundsRadius + 1e-4f);
  }
}

TEST(Mesh, QuadsFaceUpAndAppendedPartsArePlaced) {
  Mesh quad = Mesh::Quad(2, Color::White());
  ASSERT_EQ(quad.triangles.size(), 6u);
  ASSERT_EQ(quad.uv.size(), 4u);
  for (std::size_t t = 0; t < 6; t += 3) EXPECT_GT(Normal(quad, t).y, 0);
  // The quad of size 2 runs from -1 to 1, so x = -1 gives u = 0 and z = 1 gives v = 0.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad.uv[i].x, (quad.vertices[i].x + 1) / 2, 1e-6);
    EXPECT_NEAR(quad.uv[i].y, (1 - quad.vertices[i].z) / 2, 1e-6) << "the picture's top lies ahead";
  }

  // A box has 24 corners and 36 indices, so the appended part starts at vertex 24 and index 36.
  // Its indices must be shifted by 24, or they would draw the first box again.
  Mesh both = Mesh::Box({1, 1, 1}, Color::White());
  both.Append(Mesh::Box({1, 1, 1}, Color{0, 0, 1, 1}), Matrix4x4::TRS({5, 0, 0}, Quaternion::Identity(), {1, 1, 1}));
  ASSERT_EQ(both.triangles.size(), 2 * 36u);
  EXPECT_EQ(both.colors.back(), (Color{0, 0, 1, 1}));
  for (std::size_t i = 24; i < both.vertices.size(); ++i)
    EXPECT_NEAR(std::abs(both.vertices[i].x - 5), 0.5f, 1e-5) << "the second box stands about x = 5";
  for (std::size_t t = 36; t < both.triangles.size(); ++t) EXPECT_GE(both.triangles[t], 24) << "its own corners";
  EXPECT_NEAR(both.boundsCenter.x, 2.5f, 1e-5);
  Mesh ring = Mesh::Ring(12, 2, 0.2f, Color::White());
  EXPECT_EQ(ring.triangles.size(), 12 * 36u);
  EXPECT_NEAR(ring.boundsRadius, 2, 0.2f);
}

}  // namespace
}  // namespace vz
