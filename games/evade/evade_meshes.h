#pragma once

#include "platform/engine/math.h"
#include "platform/render/mesh.h"

namespace vz {

// The shapes of the evade game, made in code: the field, a pick, the coin, the holy-slap pickup
// and the stand under the character. Sizes are field units; each is built about its own origin.
class EvadeMeshes {
 public:
  // The playing field's half width (x) and half depth (z) inside its border.
  static constexpr float kHalfWidth = 4.6f;
  static constexpr float kHalfDepth = 5.8f;

  // The floor's top at y = 0: chequered tiles, and the slab's sides below them. Nothing of it
  // overlaps anything else of it on screen, so it draws as the ground under everything.
  static Mesh Field();
  // The raised border around the floor, in short pieces, so that each sorts by its own depth
  // among the things on the field.
  static Mesh Border();
  // A ball with spikes all round, about 0.55 from its centre to a spike's tip.
  static Mesh Pick();
  // An upright coin with a raised face, to spin about y.
  static Mesh Coin();
  // A golden open hand under a halo.
  static Mesh SlapPickup();
  // The round stand a character's picture stands on, its top at y = 0.
  static Mesh Stand(Color color);
};

}  // namespace vz
