#pragma once

#include "platform/engine/math.h"

namespace vz {

// What a pointer handler is told, in reference units of the canvas.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;  // where the current press began
  Vec2 delta;          // movement since the pointer's previous event
};

}  // namespace vz
