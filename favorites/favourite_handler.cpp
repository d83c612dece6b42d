/*
 * Keeps the favourites in four parallel arrays and writes them to the preferences store after each
 * add or remove. The fixed step draws the slots from those arrays, so an edit touches no button
 * itself. Saving and loading move a version on, by which the shared copy of the keys is renewed
 * when next asked for. The two modes are held both here and in saveDataManager: a toggle reads the
 * record, decides, then writes it back.
 */
#include "favorites/favourite_handler.h"

#include <algorithm>
#include <string_view>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "content/content.h"
#include "content/label_lines.h"
#include "content/palette.h"
#include "menus/toasts/show_toast.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

// Slots count from 0 in the arrays and from 1 in the store: index 0 gives "Name1", index 28 gives
// "Name29".
std::string SlotKey(const char* word, int index) { return word + std::to_string(index + 1); }

// A null object or one without an Image is passed over, so callers need not test the optional
// buttons.
void SetImageColor(const GameObject* object, Color color) {
  if (!object) return;
  if (Image* image = object->GetComponent<Image>()) image->color = color;
}

}  // namespace

void FavouriteHandler::Start() {
  // Whatever the save file held, the scene begins with both modes off.
  if (saveDataManager) {
    // Clearing the record is enough: the component's own flags begin false, and each toggle copies
    // the record over them before deciding.
    saveDataManager->favoritesToggle = false;
    saveDataManager->shareToggle = false;
  }
  LoadFavorites();
}

void FavouriteHandler::FixedUpdate() {
  // Set again at every step, so these buttons take taps again once favourites mode ends, whichever
  // path ended it.
  for (const auto& song : xmasSongs)
    if (song) song->interactable = !favoritesToggle;

  // An empty slot hides its button, so with every slot empty the screen shows none.
  for (int i = 0; i < kSlots && i < static_cast<int>(favoritesButtonsArray.size()); ++i) {
    // With 20 buttons in the array only slots 0 to 19 are drawn; a null entry is skipped without
    // shifting the others.
    GameObject* slot = favoritesButtonsArray[i].get();
    if (!slot) continue;
    if (names[i] == emptyString) {
      slot->SetActive(false);
      continue;
    }
    slot->SetActive(true);
    ShowSlot(i);
  }
}

// The slot's caption, font size and colours; a colour class outside 1 to 5 keeps the colours.
void FavouriteHandler::ShowSlot(int index) {
  GameObject& slot = *favoritesButtonsArray[index];
  if (Text* caption = slot.GetComponentInChildren<Text>()) {
    // Compared first: the step runs 50 times a second and the captions rarely change.
    if (!ShowsLabel(caption->text, text[index])) caption->text = LabelLines(text[index]);
    caption->fontSize = fonts[index];
    if (color[index] >= 1 && color[index] <= 5) caption->color = Palette::OfClass(color[index]).outline;
  }
  // Palette::OfClass is asked only for classes 1 to 5. A slot whose stored colour is missing loads
  // as 0 and stops here, with its text and font size already set.
  if (color[index] < 1 || color[index] > 5) return;
  const Palette::SoundColors& colors = Palette::OfClass(color[index]);
  if (Outline* outline = slot.GetComponent<Outline>()) outline->effectColor = colors.outline;
  if (Button* button = slot.GetComponent<Button>()) button->colors.pressedColor = colors.pressed;
  // The card behind the caption in the class's deep shade, as the category lists draw the sound.
  SetImageColor(&slot, colors.card);
}

void FavouriteHandler::TintFavoritesButton(bool on) {
  SetImageColor(favoritesButton ? &favoritesButton->gameObject() : nullptr, on ? kModeOnTint : kModeOffTint);
}

void FavouriteHandler::TintShareButton(bool on) { SetImageColor(shareButton.get(), on ? kModeOnTint : kModeOffTint); }

// The local flags can be out of date, since ModeRouting ends share mode in the record alone when
// offline. Without a record they stand as they are.
void FavouriteHandler::CopyModesFromRecord() {
  if (!saveDataManager) return;
  favoritesToggle = saveDataManager->favoritesToggle;
  shareToggle = saveDataManager->shareToggle;
}

// ModeRouting reads the record, not this component, so a mode change affects taps on sounds only
// once it is copied there.
void FavouriteHandler::CopyModesToRecord() {
  if (!saveDataManager) return;
  saveDataManager->favoritesToggle = favoritesToggle;
  saveDataManager->shareToggle = shareToggle;
}

void FavouriteHandler::StartModeTimer() { StartCoroutine(WaitToDisable()); }

void FavouriteHandler::ToggleFavoritesButton() {
  CopyModesFromRecord();
  if (favoritesToggle) {
    favoritesToggle = false;
    TintFavoritesButton(false);
  } else {
    favoritesToggle = true;
    shareToggle = false;
    TintFavoritesButton(true);
    TintShareButton(false);
    StartModeTimer();
  }
  CopyModesToRecord();
}

void FavouriteHandler::ToggleShareButton() {
  // With the memes menu open the press belongs to the meme, and neither mode changes even if no
  // share function is set.
  if (memesMenu && memesMenu->activeInHierarchy()) {
    if (shareShownMeme) shareShownMeme();
    return;
  }
  CopyModesFromRecord();
  if (shareToggle) {
    shareToggle = false;
    TintShareButton(false);
    if (saveDataManager) saveDataManager->shareToggle = false;
    return;
  }
  // Share mode only ever turns on while the internet is reachable.
  Ref<FavouriteHandler> self = this;
  // The answer may come in a later frame, so the component is tested before use. The flags are set
  // outright, not flipped, so a favourites mode turned on during the check ends here.
  auto onChecked = [self](bool connected) {
    if (!self) return;
    FavouriteHandler& h = *self.get();
    if (!connected) {
      if (h.toastManager) h.toastManager->showToast(kShareNeedsInternet);
      return;
    }
    h.favoritesToggle = false;
    h.shareToggle = true;
    h.TintShareButton(true);
    h.TintFavoritesButton(false);
    h.CopyModesToRecord();
    h.StartModeTimer();
  };
  // Having no probe counts as being offline: the toast is shown and share mode stays off.
  if (checkInternetConnection)
    StartCoroutine(checkInternetConnection(std::move(onChecked)));
  else
    onChecked(false);
}

// Every activation starts its own timer, and each turns both modes off when it fires, whatever
// happened since: a mode turned off and on again is ended by the first timer.
Routine FavouriteHandler::WaitToDisable() {
  // On at 0 s, off at 4 s and on again at 6 s, a mode ends at 10 s, after only 4 s; the second
  // timer still fires at 16 s.
  co_await WaitForSecondsRealtime{kModeSeconds};
  favoritesToggle = false;
  shareToggle = false;
  TintFavoritesButton(false);
  TintShareButton(false);
  CopyModesToRecord();
}

// One mode per press, favourites first.
void FavouriteHandler::BackButtonFavoriteHandler() {
  CopyModesFromRecord();
  if (favoritesToggle) {
    favoritesToggle = false;
    TintFavoritesButton(false);
    if (saveDataManager) saveDataManager->favoritesToggle = false;
  } else if (shareToggle) {
    shareToggle = false;
    TintShareButton(false);
    if (saveDataManager) saveDataManager->shareToggle = false;
  }
}

void FavouriteHandler::PlaySFXFavorites(int arrayElement) {
  if (arrayElement < 0 || arrayElement >= kSlots || !soundManager) return;
  soundManager->PlayFavorite(names[arrayElement]);
}

void FavouriteHandler::SearchAudioDictionaries(const std::optional<std::string>& audioName) {
  if (!audioName) return;
  const CatalogRow* row = Content::Current().catalog().Find(*audioName);
  if (!row) return;
  buttonName = row->label;
  fontSize = row->fontSize;
  buttonColor = row->colourClass;
}

// This test is what keeps a key from filling two slots: AddFavorite does not look for the key
// itself.
void FavouriteHandler::AddOrRemoveFavorites(const std::string& soundName) {
  if (std::find(names.begin(), names.end(), soundName) != names.end())
    RemoveFavorite(soundName);
  else
    AddFavorite(soundName);
}

void FavouriteHandler::AddFavorite(const std::string& soundName) {
  auto firstEmpty = std::find(names.begin(), names.end(), emptyString);
  if (firstEmpty == names.end()) {
    if (toastManager) toastManager->showToast("Favorites list is full");
    return;
  }
  // Has to come before the copies below, which take the look from the scratch fields it writes.
  SearchAudioDictionaries(soundName);
  // With three slots filled from the front, i is 3 and the sound is stored under "Name4".
  auto i = static_cast<std::size_t>(firstEmpty - names.begin());
  names[i] = soundName;
  text[i] = buttonName;
  fonts[i] = fontSize;
  color[i] = buttonColor;
  SaveFavorites();
}

void FavouriteHandler::RemoveFavorite(const std::string& soundName) {
  // The loop runs on after a hit, so a key held by several slots leaves all of them.
  for (int i = 0; i < kSlots; ++i)
    if (names[i] == soundName) {
      names[i].clear();
      text[i].clear();
      fonts[i] = 0;
      color[i] = 0;
    }
  // Closes the gap while keeping the order: A, B, C without B becomes A, C and then empty slots.
  // All four arrays shift together, because one index must mean the same sound in each.
  std::array<std::string, kSlots> newNames, newText;
  std::array<int, kSlots> newFonts{}, newColor{};
  int next = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (names[i].empty()) continue;
    newNames[next] = names[i];
    newText[next] = text[i];
    newFonts[next] = fonts[i];
    newColor[next] = color[i];
    ++next;
  }
  names = std::move(newNames);
  text = std::move(newText);
  fonts = newFonts;
  color = newColor;
  SaveFavorites();
}

void FavouriteHandler::LoadFavorites() {
  for (int i = 0; i < kSlots; ++i) names[i] = PlayerPrefs::GetString(SlotKey("Name", i), "");
  for (int i = 0; i < kSlots; ++i) text[i] = PlayerPrefs::GetString(SlotKey("Text", i), "");
  for (int i = 0; i < kSlots; ++i) fonts[i] = PlayerPrefs::GetInt(SlotKey("Font", i), 0);
  for (int i = 0; i < kSlots; ++i) color[i] = PlayerPrefs::GetInt(SlotKey("Color", i), 0);
  ++slotsVersion_;
}

void FavouriteHandler::SaveFavorites() {
  // Adding and removing both end here, so neither moves the version itself. Code that changed
  // `names` without saving would leave SharedSlotKeys handing out the old keys.
  ++slotsVersion_;
  // Empty slots are written too: after a removal shrinks the list from 3 to 2, "Name3" must be
  // overwritten or the next load would bring its old key back.
  for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetString(SlotKey("Name", i), names[i]);
  for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetString(SlotKey("Text", i), text[i]);
  for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetInt(SlotKey("Font", i), fonts[i]);
  for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetInt(SlotKey("Color", i), color[i]);
  // The 116 writes go to disk together, in one transaction, before the tap's frame ends: a crash
  // leaves the old list or the new one, never a mix.
  PlayerPrefs::Save();
}

const std::shared_ptr<const FavouriteHandler::SlotKeys>& FavouriteHandler::SharedSlotKeys() const {
  // Both versions start at 0, so the null test is what makes the first copy. A change makes a new
  // array instead of editing the old one, so readers still holding that see it unchanged.
  if (!sharedKeys_ || sharedKeysVersion_ != slotsVersion_) {
    sharedKeys_ = std::make_shared<const SlotKeys>(names);
    sharedKeysVersion_ = slotsVersion_;
  }
  return sharedKeys_;
}

std::vector<std::string> FavouriteHandler::FavoriteKeys() const {
  std::vector<std::string> keys;
  for (const auto& name : names)
    if (!name.empty()) keys.push_back(name);
  return keys;
}

}  // namespace vz
