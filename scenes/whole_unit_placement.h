#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

// Keeps its object drawn at whole reference units while its parent moves by fractions: it offsets
// itself by what the parent's position has beyond the nearest whole unit. A slow drift then
// changes the drawn frame only when it has moved a whole unit, so an idle screen is not redrawn
// every frame.
class WholeUnitPlacement : public Behaviour {
 public:
  void LateUpdate() override;
};

}  // namespace vz
