#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "favorites/internet_check.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace vz {

class Button;
class SoundManager;
class PlayerPrefsManager;
class ShowToast;
class PlayGamesController;

// The user's favourite sounds: 29 slots of key and button look, kept in the preferences store
// under "Name1".."Name29", "Text1".., "Font1".., "Color1"..; the favourites screen that shows them;
// and the favourites and share modes, which change what a tap on a sound does for 10 seconds.
class FavouriteHandler : public Behaviour {
 public:
  static constexpr int kSlots = 29;
  static constexpr double kModeSeconds = 10;
  // A mode button's image while its mode is on, and off.
  static constexpr Color kModeOnTint = Color::Bytes(255, 251, 184);
  static constexpr Color kModeOffTint = Color::White();
  static constexpr const char* kShareNeedsInternet = "Internet connection required to share sounds";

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
  // The connectivity probe that turning share mode on waits for.
  InternetCheck checkInternetConnection;
  // While the memes menu is open the share button shares the meme on screen; the memes feed
  // fills this in.
  std::function<void()> shareShownMeme;

  // Both modes off, then the slots from the store.
  void Start() override;
  // The favourites screen and the Christmas buttons follow the slots and the mode.
  void FixedUpdate() override;

  void ToggleFavoritesButton();
  void ToggleShareButton();
  // Turns both modes off 10 seconds of real time after it started; never cancelled.
  Routine WaitToDisable();
  void BackButtonFavoriteHandler();
  void PlaySFXFavorites(int arrayElement);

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
  // Moves on whenever the slots change through this component (added, removed, loaded), so a
  // reader can tell that `names` is as it last read it without reading the 29 keys.
  std::uint64_t slotsVersion() const { return slotsVersion_; }
  using SlotKeys = std::array<std::string, kSlots>;
  // The slot keys as of this version, shared by every reader: taken by the many star icons after
  // a change without copying the keys for each.
  const std::shared_ptr<const SlotKeys>& SharedSlotKeys() const;

 private:
  void TintFavoritesButton(bool on);
  void TintShareButton(bool on);
  void CopyModesFromRecord();
  void CopyModesToRecord();
  void StartModeTimer();
  void ShowSlot(int index);

  std::uint64_t slotsVersion_ = 0;
  mutable std::shared_ptr<const SlotKeys> sharedKeys_;
  mutable std::uint64_t sharedKeysVersion_ = 0;
};

}  // namespace vz
