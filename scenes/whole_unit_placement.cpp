#include "scenes/whole_unit_placement.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace vz {

void WholeUnitPlacement::LateUpdate() {
  const GameObject* parent = gameObject().parent();
  if (!parent) return;
  const Vec3& moved = parent->transform.position;
  Vec3& own = gameObject().transform.position;
  own = {std::round(moved.x) - moved.x, std::round(moved.y) - moved.y, own.z};
}

}  // namespace vz
