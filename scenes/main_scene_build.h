#pragma once

#include <array>

#include "platform/engine/game_object.h"

namespace vz {

class AdmobHandler;
class FavouriteHandler;
class HeaderManager;
class MemeManager;
class PlayGamesController;
class PlayerPrefsManager;
class ShowToast;
class EasterEggAndOtherUnlockables;
class ShareManager;
class ShownSoundsCount;
class SoundManager;

// What the steps of the soundboard's build share. The first step lays the containers down in
// drawing order (background, main menu, panels, header on top) and creates the components; each
// later step fills one container and wires what it made.
struct MainSceneBuild {
  Ref<GameObject> canvas;
  Ref<GameObject> headerButtonContainer;
  Ref<GameObject> headerObject;
  Ref<GameObject> memesMiniContainer;
  Ref<GameObject> searchResults;

  Ref<PlayerPrefsManager> saveDataManager;
  Ref<HeaderManager> headerManager;
  Ref<SoundManager> soundManager;
  Ref<ShowToast> toastManager;
  Ref<FavouriteHandler> favoriteHandler;
  Ref<EasterEggAndOtherUnlockables> unlockablesManager;
  Ref<ShareManager> shareManager;
  // The main menu cards' counts by colour class, made with the cards; each list step gives its own
  // its list.
  std::array<Ref<ShownSoundsCount>, 6> shownCounts;
  Ref<PlayGamesController> playGamesController;
  Ref<MemeManager> memeManager;
  Ref<AdmobHandler> admobHandler;
};

}  // namespace vz
