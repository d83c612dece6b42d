#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

// A small panel that closes itself: its tap starts the closing animation of its own animator, and
// that animation's end hides the panel. Reopening is the screen's: it activates the object again.
class SubMenuHelper : public Behaviour {
 public:
  static constexpr const char* kCloseTrigger = "close";

  void TriggerCloseMenu();
  void CloseMenu();
};

}  // namespace vz
