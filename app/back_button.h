#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

class Button;

// Routes the device's back key (Escape) to the click handlers of the scene's back button.
class BackButton : public Behaviour {
 public:
  void Update() override;

  Ref<Button> backButton;

 private:
  bool Covered() const;
};

}  // namespace vz
