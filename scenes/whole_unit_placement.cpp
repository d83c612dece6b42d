#include "scenes/whole_unit_placement.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace vz {
namespace {

constexpr float kOffCentre = 1.0f / 64;

}  // namespace

void WholeUnitPlacement::LateUpdate() {
  const GameObject* parent = gameObject().parent();
  if (!parent) return;
  const Vec3& moved = parent->transform.position;
  Vec3& own = gameObject().transform.position;
  // Rounded at a point the drift's steps do not land on (they often land on halves exactly), so
  // objects whose parents move alike far apart, where float positions differ by a hair, step on
  // the same frame and a moving backdrop is redrawn once per unit, not once per part.
  auto whole = [](float v) { return std::floor(v + 0.5f + kOffCentre); };
  own = {whole(moved.x) - moved.x, whole(moved.y) - moved.y, own.z};
}

}  // namespace vz
