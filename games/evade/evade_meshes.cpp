/*
 * Each shape is put together from coloured faces, boxes, prisms and rings, with no stored model
 * data. Parts are made about their own origin and then appended through a matrix from At, which
 * places and turns them within the whole. Faces given by hand list their corners clockwise as seen
 * from outside, and new ones have to keep to that order. Every call builds a fresh mesh and shares
 * nothing with earlier ones.
 */
#include "games/evade/evade_meshes.h"

#include <cmath>
#include <utility>
#include <vector>

namespace vz {
namespace {

// TRS scales first, then turns, then moves, so the angles turn a part about its own origin and not
// the shape's.
Matrix4x4 At(Vec3 position, Vec3 euler = {}, Vec3 scale = {1, 1, 1}) {
  return Matrix4x4::TRS(position, Quaternion::Euler(euler), scale);
}

// Alpha is passed through unscaled, so a darker shade is no more transparent.
Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

constexpr float kBorder = 0.3f, kBorderHeight = 0.28f, kSlabDepth = 1.2f;

}  // namespace

Mesh EvadeMeshes::Field() {
  Mesh field;
  const Color light = Color::Bytes(236, 240, 255), dark = Color::Bytes(204, 212, 246);
  const int columns = 8, rows = 10;
  // A tile comes to 9.2 / 8 = 1.15 wide and 11.6 / 10 = 1.16 deep.
  const float w = 2 * kHalfWidth / columns, d = 2 * kHalfDepth / rows;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col) {
      float x0 = -kHalfWidth + col * w, z0 = -kHalfDepth + row * d;
      field.AddFace({{x0, 0, z0}, {x0, 0, z0 + d}, {x0 + w, 0, z0 + d}, {x0 + w, 0, z0}},
                    (row + col) % 2 ? dark : light);
    }
  // The slab under the tiles shows its four sides; its top is the floor and its bottom is never seen.
  const Color slab = Color::Bytes(74, 79, 216);
  // The slab reaches out under the border, to 4.6 + 0.3 = 4.9 in x and 6.1 in z, so the border
  // stands on its rim.
  const float ox = kHalfWidth + kBorder, oz = kHalfDepth + kBorder, low = -kSlabDepth;
  field.AddFace({{-ox, 0, -oz}, {ox, 0, -oz}, {ox, low, -oz}, {-ox, low, -oz}}, slab);
  field.AddFace({{ox, 0, oz}, {-ox, 0, oz}, {-ox, low, oz}, {ox, low, oz}}, slab);
  field.AddFace({{ox, 0, -oz}, {ox, 0, oz}, {ox, low, oz}, {ox, low, -oz}}, slab);
  field.AddFace({{-ox, 0, oz}, {-ox, 0, -oz}, {-ox, low, -oz}, {-ox, low, oz}}, slab);
  return field;
}

Mesh EvadeMeshes::Border() {
  const Color border = Color::Bytes(255, 112, 67);
  Mesh edge;
  const float h = kBorderHeight, outerX = kHalfWidth + kBorder;
  // Along each side, pieces about a tile long.
  auto along = [&](float from, float to, int pieces, auto place) {
    // Calls place with the centre of each piece: from -4.9 to 4.9 in 8 pieces the length is 1.225
    // and the first centre -4.9 + 0.6125 = -4.2875.
    float length = (to - from) / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) place(from + length * (static_cast<float>(i) + 0.5f), length);
  };
  // These two runs span the full outer width and so fill the corners; the runs along z stop at the
  // floor's edge to keep from overlapping them.
  along(-outerX, outerX, 8, [&](float x, float length) {
    edge.Append(Mesh::Box({length, h, kBorder}, border), At({x, h / 2, kHalfDepth + kBorder / 2}));
    edge.Append(Mesh::Box({length, h, kBorder}, border), At({x, h / 2, -kHalfDepth - kBorder / 2}));
  });
  along(-kHalfDepth, kHalfDepth, 10, [&](float z, float length) {
    edge.Append(Mesh::Box({kBorder, h, length}, border), At({kHalfWidth + kBorder / 2, h / 2, z}));
    edge.Append(Mesh::Box({kBorder, h, length}, border), At({-kHalfWidth - kBorder / 2, h / 2, z}));
  });
  return edge;
}

Mesh EvadeMeshes::Pick() {
  const Color body = Color::Bytes(214, 40, 72), spike = Color::Bytes(235, 235, 245);
  Mesh pick = Mesh::Icosphere(0.3f, 0, body);
  // A three-sided spike out of each corner of the twenty-faced ball; their bases lie inside it.
  const float t = (1 + std::sqrt(5.0f)) / 2;
  const Vec3 corners[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3 c : corners) {
    Vec3 out = c.Normalized();
    // A direction close to vertical would give a cross product with Up too short to normalise
    // well, so Forward takes its place there.
    Vec3 side = Vec3::Cross(out, std::abs(out.y) > 0.9f ? Vec3::Forward() : Vec3::Up()).Normalized();
    Vec3 other = Vec3::Cross(out, side);
    Vec3 tip = out * 0.58f, base[3];
    for (int k = 0; k < 3; ++k) {
      // 2.0944 radians is a third of a turn, which spaces the three base corners evenly around the
      // spike's axis.
      float a = 2.0944f * static_cast<float>(k);
      // A base corner lies sqrt(0.2² + 0.11²), about 0.23, from the centre, within the ball's
      // radius of 0.3.
      base[k] = out * 0.2f + (side * std::cos(a) + other * std::sin(a)) * 0.11f;
    }
    for (int k = 0; k < 3; ++k) {
      std::vector<Vec3> face = {base[k], base[(k + 1) % 3], tip};
      // Clockwise from outside: the face's normal leans away from the spike's axis.
      Vec3 n = Vec3::Cross(face[1] - face[0], face[2] - face[0]);
      // The reference vector runs from the base's centre to the middle of this face's lower edge,
      // thus outwards. Swapping two corners reverses the winding and with it the normal.
      if (Vec3::Dot(n, (face[0] + face[1]) * 0.5f - out * 0.2f) < 0) std::swap(face[1], face[2]);
      pick.AddFace(face, spike);
    }
  }
  pick.RecalculateBounds();
  return pick;
}

Mesh EvadeMeshes::Coin() {
  const Color gold = Color::Bytes(255, 196, 40), edge = Color::Bytes(214, 148, 20), face = Color::Bytes(255, 226, 110);
  Mesh coin;
  // Built lying flat, then stood up on its edge.
  Mesh disc = Mesh::Prism(20, 0.38f, 0.08f, edge, gold);
  // The five-sided piece is thicker than the disc, 0.11 against 0.08, so it stands out 0.015 on
  // both sides. The 18 degrees are a quarter of its 72-degree step.
  disc.Append(Mesh::Prism(5, 0.2f, 0.11f, gold, face), At({}, {0, 18, 0}));
  coin.Append(disc, At({}, {90, 0, 0}));
  return coin;
}

Mesh EvadeMeshes::SlapPickup() {
  const Color gold = Color::Bytes(255, 204, 64), halo = Color::Bytes(255, 246, 170);
  Mesh hand;
  hand.Append(Mesh::Box({0.5f, 0.5f, 0.14f}, gold), At({0, 0, 0}));
  const float fingerX[4] = {-0.18f, -0.06f, 0.06f, 0.18f}, fingerLength[4] = {0.3f, 0.38f, 0.36f, 0.28f};
  // Each finger starts at the palm's upper edge, y = 0.25: the longest has its centre at 0.25 +
  // 0.19 = 0.44 and its tip at 0.63, below the halo at 0.78.
  for (int i = 0; i < 4; ++i)
    hand.Append(Mesh::Box({0.1f, fingerLength[i], 0.12f}, gold), At({fingerX[i], 0.25f + fingerLength[i] / 2, 0}));
  hand.Append(Mesh::Box({0.1f, 0.28f, 0.12f}, Darker(gold, 0.95f)), At({-0.3f, 0.05f, 0}, {0, 0, 40}));
  hand.Append(Mesh::Ring(14, 0.26f, 0.05f, halo), At({0, 0.78f, 0}, {-15, 0, 0}));
  return hand;
}

Mesh EvadeMeshes::Stand(Color color) {
  Mesh stand = Mesh::Prism(18, 0.55f, 0.12f, Darker(color, 0.75f), color);
  // The wider foot is 0.05 high, so with its centre at -0.085 its top meets the upper disc's
  // underside at -0.06.
  stand.Append(Mesh::Prism(18, 0.62f, 0.05f, Darker(color, 0.5f), Darker(color, 0.6f)), At({0, -0.085f, 0}));
  Mesh placed;
  // The upper disc is 0.12 high about its centre; lowering everything by 0.06 brings its top to y
  // = 0.
  placed.Append(stand, At({0, -0.06f, 0}));
  return placed;
}

}  // namespace vz
