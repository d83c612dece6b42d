#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

// Sets the frame pacing once for the life of the app and keeps its object across scene changes.
class AwakeSetup : public Behaviour {
 public:
  void Awake() override;
};

}  // namespace vz
