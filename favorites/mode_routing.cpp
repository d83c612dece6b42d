/*
 * Answers each sound request from the mode flags in the saved record, as a route of the sound
 * manager. Favourites mode is tried before share mode, and a request that neither takes returns
 * false. An effect's share waits for the internet check, so Route has returned true before it is
 * known whether the sound goes out.
 */
#include "favorites/mode_routing.h"

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "favorites/favourite_handler.h"
#include "menus/toasts/show_toast.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace vz {

void ModeRouting::Install(const std::shared_ptr<ModeRouting>& routing) {
  // soundManager must be set before this call, or no route is added; the other members are read at
  // each request.
  if (!routing->soundManager) return;
  routing->soundManager->routes.push_back(
      [routing](const std::string& key, bool music) { return routing->Route(key, music); });
}

bool ModeRouting::Route(const std::string& key, bool music) {
  if (!soundManager || !saveDataManager) return false;
  SoundManager& sounds = *soundManager;
  // Refreshed per request, so the sound manager's flags follow the record.
  sounds.favoritesToggle = saveDataManager->favoritesToggle;
  sounds.shareToggle = saveDataManager->shareToggle;

  if (music) {
    // A track is shared at once: no internet check and no random guard on this path.
    if (sounds.favoritesToggle) {
      if (favoriteHandler) favoriteHandler->AddOrRemoveFavorites(key);
      return true;
    }
    if (sounds.shareToggle) {
      if (shareSound) shareSound(key);
      return true;
    }
    return false;
  }
  const bool random = sounds.randomButtonIsSelected;
  if (sounds.favoritesToggle && !random) {
    if (favoriteHandler) favoriteHandler->AddOrRemoveFavorites(key);
    return true;
  }
  if (sounds.shareToggle && !random) {
    ShareWhenOnline(key);
    return true;
  }
  // Reached with a mode on only for the random sound; the branches above took the rest.
  if (sounds.favoritesToggle || sounds.shareToggle) {
    if (toastManager) toastManager->showToast(kRandomRefused);
    return true;
  }
  return false;
}

void ModeRouting::ShareWhenOnline(const std::string& key) {
  // Captures copies instead of `this`, since the answer may come after this call returns.
  auto onChecked = [record = saveDataManager, button = shareButton, toasts = toastManager,
                    share = shareSound, key](bool connected) {
    if (connected) {
      if (share) share(key);
      return;
    }
    // Offline: share mode ends, and its button is whitened and stops taking taps.
    if (record) record->shareToggle = false;
    if (button) {
      if (Image* image = button->GetComponent<Image>()) image->color = FavouriteHandler::kModeOffTint;
      if (Button* tap = button->GetComponent<Button>()) tap->interactable = false;
    }
    if (toasts) toasts->showToast(FavouriteHandler::kShareNeedsInternet);
  };
  // Route has already tested soundManager. Without a probe the offline branch runs, ending share
  // mode.
  if (checkInternetConnection)
    soundManager->StartCoroutine(checkInternetConnection(std::move(onChecked)));
  else
    onChecked(false);
}

}  // namespace vz
