#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

// The light of a world: from far away along its object's forward axis. A face turned towards it
// shows its colour at full strength, one turned away the ambient share of it; the first active
// light of a scene lights it, and one is assumed from above and behind when there is none.
class Light : public Behaviour {
 public:
  float intensity = 1;
  float ambient = 0.4f;
};

}  // namespace vz
