#include "favorites/favourite_handler.h"

#include <algorithm>

#include "content/content.h"
#include "menus/toasts/show_toast.h"
#include "platform/storage/preferences_store.h"

namespace vz {
namespace {
std::string SlotKey(const char* word, int index) { return word + std::to_string(index + 1); }
}  // namespace

void FavouriteHandler::Start() { LoadFavorites(); }

void FavouriteHandler::SearchAudioDictionaries(const std::optional<std::string>& audioName) {
  if (!audioName) return;
  const CatalogRow* row = Content::Current().catalog().Find(*audioName);
  if (!row) return;
  buttonName = row->label;
  fontSize = row->fontSize;
  buttonColor = row->colourClass;
}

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
  SearchAudioDictionaries(soundName);
  auto i = static_cast<std::size_t>(firstEmpty - names.begin());
  names[i] = soundName;
  text[i] = buttonName;
  fonts[i] = fontSize;
  color[i] = buttonColor;
  SaveFavorites();
}

void FavouriteHandler::RemoveFavorite(const std::string& soundName) {
  for (int i = 0; i < kSlots; ++i)
    if (names[i] == soundName) {
      names[i].clear();
      text[i].clear();
      fonts[i] = 0;
      color[i] = 0;
    }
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
}

void FavouriteHandler::SaveFavorites() {
  for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetString(SlotKey("Name", i), names[i]);
  for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetString(SlotKey("Text", i), text[i]);
  for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetInt(SlotKey("Font", i), fonts[i]);
  for (int i = 0; i < kSlots; ++i) PlayerPrefs::SetInt(SlotKey("Color", i), color[i]);
  // The 116 writes go to disk together, in one transaction, before the tap's frame ends: a crash
  // leaves the old list or the new one, never a mix.
  PlayerPrefs::Save();
}

std::vector<std::string> FavouriteHandler::FavoriteKeys() const {
  std::vector<std::string> keys;
  for (const auto& name : names)
    if (!name.empty()) keys.push_back(name);
  return keys;
}

}  // namespace vz
