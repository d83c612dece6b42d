/*
 * Holds the table that describes the main menu's eight categories, and a lookup by panel name. The
 * build steps loop over the table instead of repeating themselves for each category, and reach the
 * right panel, button, colour or picture by applying an entry's member pointers to the
 * HeaderManager. Entries are written by position, so their values must follow the order of
 * MainSceneCategory's fields.
 */
#include "scenes/main_scene_categories.h"

#include <cstring>

#include "menus/header_manager.h"
#include "menus/menu_states.h"

namespace vz {

// The table is made at the first call and kept until the program ends, so callers may hold
// references to its entries.
const std::array<MainSceneCategory, 8>& MainSceneCategories() {
  using H = HeaderManager;
  using S = MenuStates;
  // The number after the subtitle is the catalog class: 1 to 5 for the sound lists, 0 for
  // favorites, memes and games. Memes and games also have a null scrollingField, which must be
  // tested before it is applied to a HeaderManager.
  static const std::array<MainSceneCategory, 8> categories = {{
      {"catchphrases", "catchphrasesButton", "Catchphrases", "", 1, "catchphrasesScrolling", S::catchphrases_open,
       S::catchphrase_close, style::kCatchphrases, "Pictures/background_catchphrases.png", &H::OpenCatchphrases,
       &H::catchphrases, &H::catchphrasesButton, &H::catchphrasesScrolling, &H::catchphrasesColor,
       &H::catchphrasesColor2, &H::catchphrasesSprite},
      {"reactions", "reactionsButton", "Reactions", "", 2, "reactionsScrolling", S::reactions_open, S::reactions_close,
       style::kReactions, "Pictures/background_reactions.png", &H::OpenReactions, &H::reactions, &H::reactionsButton,
       &H::reactionsScrolling, &H::reactionsColor, &H::reactionsColor2, &H::reactionsSprite},
      {"musics", "musicsButton", "Musics", "", 3, "musicsScrolling", S::musics_open, S::musics_close, style::kMusics,
       "Pictures/background_musics.png", &H::OpenMusics, &H::musics, &H::musicsButton, &H::musicsScrolling,
       &H::musicsColor, &H::musicsColor2, &H::musicsSprite},
      {"italian", "italianButton", "Italian", "", 4, "italianScrolling", S::italian_open, S::italian_close,
       style::kItalian, "Pictures/background_italian.png", &H::OpenItalian, &H::italian, &H::italianButton,
       &H::italianScrolling, &H::italianColor, &H::italianColor2, &H::italianSprite},
      {"therapyTime", "therapyButton", "Therapy Time", "", 5, "therapyScrolling", S::therapy_open, S::therapy_close,
       style::kTherapyTime, "Pictures/background_therapy_time.png", &H::OpenTherapyTime, &H::therapyTime,
       &H::therapyButton, &H::therapyScrolling, &H::therapyTimeColor, &H::therapyTimeColor2, &H::therapySprite},
      {"favorites", "favoritesButton", "Favorites", "Your 29 picks", 0, "favoritesScrolling", S::favorites_open,
       S::favorites_close, style::kFavorites, "Pictures/background_favorites.png", &H::OpenFavorites, &H::favorites,
       &H::favoritesButton, &H::favoritesScrolling, &H::favoritesColor, &H::favoritesColor2, &H::favoritesSprite},
      {"memes", "memesButton", "Memes", "Fresh every week", 0, "", S::memes_open, S::memes_close, style::kMemes,
       "Pictures/background_memes.png", &H::OpenMemes, &H::memes, &H::memesButton, nullptr, &H::memesColor,
       &H::memesColor2, &H::memesSprite},
      {"games", "gamesButton", "Games", "Three mini-games", 0, "", S::games_open, S::games_close, style::kGames,
       "Pictures/background_games.png", &H::OpenGames, &H::games, &H::gamesButton, nullptr, &H::gamesColor,
       &H::gamesColor2, &H::gamesSprite},
  }};
  return categories;
}

// Compares the characters, case included, with the panel's name and not the title: "therapyTime"
// is found, "Therapy Time" is not.
const MainSceneCategory& MainSceneCategoryNamed(const char* panel) {
  for (const MainSceneCategory& c : MainSceneCategories())
    if (std::strcmp(c.panel, panel) == 0) return c;
  // An unknown name gives the first entry, catchphrases, so a misspelt name shows as the wrong
  // category and not as an error.
  return MainSceneCategories().front();
}

}  // namespace vz
