#pragma once

#include <functional>
#include <memory>
#include <string>

#include "favorites/internet_check.h"
#include "platform/engine/game_object.h"

namespace vz {

class FavouriteHandler;
class PlayerPrefsManager;
class ShowToast;
class SoundManager;

// What a tap on a sound does while a mode is on, in front of the sound library's effect and music
// requests: in favourites mode the sound is added or removed, in share mode it is shared (an
// effect only once the internet check has passed), and the random sound is refused in either.
// The sharing sits above this layer, so the scene hands it in as `shareSound`.
class ModeRouting {
 public:
  static constexpr const char* kRandomRefused = "You can't share a random sound or add it to Favorites, slapper!";

  Ref<SoundManager> soundManager;
  Ref<FavouriteHandler> favoriteHandler;
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<ShowToast> toastManager;
  Ref<GameObject> shareButton;
  InternetCheck checkInternetConnection;
  std::function<void(const std::string&)> shareSound;

  // Adds the routing to the sound library's routes; it lives as long as they do.
  static void Install(const std::shared_ptr<ModeRouting>& routing);

  // True when a mode took the request, which then plays nothing.
  bool Route(const std::string& key, bool music);

 private:
  void ShareWhenOnline(const std::string& key);
};

}  // namespace vz
