#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

// Shows and hides the main menu panel from the screen's animations.
class OpenCloseMenus : public Behaviour {
 public:
  Ref<GameObject> mainMenu;

  void CloseMainMenu();
  void OpenMainMenu();
  // Hides this component's own object.
  void End();
};

}  // namespace vz
