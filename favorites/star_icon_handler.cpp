#include "favorites/star_icon_handler.h"

#include "favorites/favourite_handler.h"

namespace vz {

std::shared_ptr<const std::array<std::string, 29>> StarIconHandler::NoSlotKeys() {
  static const auto none = std::make_shared<const std::array<std::string, 29>>();
  return none;
}

void StarIconHandler::FixedUpdate() {
  if (!favorites_ && favoriteManager) favorites_ = favoriteManager->GetComponent<FavouriteHandler>();
  if (!favorites_ || !star) return;
  if (favorites_->slotsVersion() == seenVersion_) return;
  seenVersion_ = favorites_->slotsVersion();
  arrayOfNames = favorites_->SharedSlotKeys();
  // The first slot that holds this key lights the star; any slot before it leaves it dark.
  for (const std::string& slot : *arrayOfNames) {
    if (slot == name) {
      star->SetActive(true);
      return;
    }
  }
  star->SetActive(false);
}

}  // namespace vz
