#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class SideMenu;

// The soundboard's way into its side menu: the header button that opens it, shown on the main menu
// only (a category's back button takes its place), the shade that dims the screen behind the
// open menu and closes it when tapped, and the back key, which closes an open menu.
class SideMenuOpener : public Behaviour {
 public:
  Ref<SideMenu> sideMenu;
  Ref<GameObject> shade;
  Ref<GameObject> menuButton;
  // The category panels: while one is shown, the header's back button has the place.
  std::vector<Ref<GameObject>> panels;

  void Open();
  void Close();

  void Start() override;
  void Update() override;
};

}  // namespace vz
