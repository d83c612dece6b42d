#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

// A pick: it tumbles as it flies straight across the field from the side it started on, and
// leaves at the boundary markers ("check") of the far side.
class enemies : public Behaviour {
 public:
  float speed = 0;    // field units a second, set at start
  int fromside = 0;   // 1: along z, 2: along x, 0: stays
  int direction = 0;  // +1 or -1 along that axis

  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject& other) override;
  std::unique_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
};

}  // namespace vz
