#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

// The coin on the field: it spins about its upright axis, 2 degrees a frame.
class Coins : public Behaviour {
 public:
  void Update() override;
  std::unique_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
};

}  // namespace vz
