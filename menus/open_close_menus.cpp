/*
 * Switches the main menu panel on and off; both calls do nothing while none is set.
 */
#include "menus/open_close_menus.h"

namespace vz {

void OpenCloseMenus::CloseMainMenu() {
  if (mainMenu) mainMenu->SetActive(false);
}

void OpenCloseMenus::OpenMainMenu() {
  if (mainMenu) mainMenu->SetActive(true);
}

void OpenCloseMenus::End() { gameObject().SetActive(false); }

}  // namespace vz
