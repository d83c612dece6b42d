/*
 * Shifts the containers' edges once each time the banner appears or goes.
 */
#include "scenes/banner_room.h"

#include "ads/admob_handler.h"

namespace vz {

void BannerRoom::LateUpdate() {
  const bool shown = ads && ads->BannerShown();
  if (shown == made_) return;
  made_ = shown;
  const float lift = shown ? -AdmobHandler::BannerHeight() : AdmobHandler::BannerHeight();
  for (const Ref<GameObject>& container : containers)
    if (container) {
      // A box whose top also hangs from the bottom anchor moves whole; the others only shrink.
      container->layout.offsetMin.y += container->layout.anchorMin.y == 1 ? lift : 0;
      container->layout.offsetMax.y += lift;
    }
}

}  // namespace vz
