#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class Button;
class SoundManager;
class PlayerPrefsManager;
class ShowToast;
class PlayGamesController;

// The user's favourite sounds: 29 slots of key and button look, kept in the preferences store
// under "Name1".."Name29", "Text1".., "Font1".., "Color1"...
class FavouriteHandler : public Behaviour {
 public:
  static constexpr int kSlots = 29;

  Ref<Button> favoritesButton;
  Ref<GameObject> shareButton;
  std::vector<Ref<GameObject>> favoritesButtonsArray;
  Ref<SoundManager> soundManager;
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<ShowToast> toastManager;
  Ref<GameObject> memesMenu;
  Ref<PlayGamesController> playGamesController;
  std::string currentMeme;
  // Scratch: the look of the sound being added, written by the catalog lookup.
  std::string buttonName;
  int fontSize = 0;
  int buttonColor = 0;
  std::array<std::string, kSlots> names;
  std::array<std::string, kSlots> text;
  std::array<int, kSlots> fonts{};
  std::array<int, kSlots> color{};
  const std::string emptyString;
  bool favoritesToggle = false;
  bool shareToggle = false;
  std::vector<Ref<Button>> xmasSongs;

  void Start() override;

  // The catalog lookup: on a hit writes the row's label, font size and colour class into the
  // scratch fields; on a miss (or no key) leaves them as they are.
  void SearchAudioDictionaries(const std::optional<std::string>& audioName);

  void AddOrRemoveFavorites(const std::string& soundName);
  void AddFavorite(const std::string& soundName);
  void RemoveFavorite(const std::string& soundName);
  void LoadFavorites();
  void SaveFavorites();

  void PassButtonName(const std::string& value) { buttonName = value; }
  void PassButtonFontSize(int value) { fontSize = value; }
  void PassButtonColor(int value) { buttonColor = value; }

  static int boolToInt(bool value) { return value ? 1 : 0; }
  static bool intToBool(int value) { return value != 0; }

  // The filled slots' keys in order (the prefix of `names`).
  std::vector<std::string> FavoriteKeys() const;
};

}  // namespace vz
