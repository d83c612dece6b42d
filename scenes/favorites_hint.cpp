/*
 * Rechecks the favourites only when their slots version changes, then shows the hint if none
 * exist.
 */
#include "scenes/favorites_hint.h"

#include "favorites/favourite_handler.h"

namespace vz {

void FavoritesHint::Refresh() {
  if (!favorites || !hint || favorites->slotsVersion() == seenVersion_) return;
  seenVersion_ = favorites->slotsVersion();
  hint->SetActive(favorites->FavoriteKeys().empty());
}

}  // namespace vz
