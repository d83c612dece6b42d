/*
 * Closes a panel in two steps, a trigger and later the hiding; without an animator it only logs
 * and the panel stays.
 */
#include "menus/sub_menu_helper.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/animator.h"

namespace vz {

void SubMenuHelper::TriggerCloseMenu() {
  if (Animator* animator = gameObject().GetComponent<Animator>())
    animator->SetTrigger(kCloseTrigger);
  else
    Log::Error("Sub-menu " + gameObject().name + " has no animator to close it");
}

void SubMenuHelper::CloseMenu() { gameObject().SetActive(false); }

}  // namespace vz
