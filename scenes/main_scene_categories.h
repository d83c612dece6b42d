#pragma once

#include <array>

#include "platform/engine/game_object.h"
#include "platform/render/sprite.h"
#include "scenes/main_scene_style.h"

namespace vz {

class Button;
class HeaderManager;

// One of the eight categories of the soundboard's main menu: the names of its objects, what its
// card and header say, its colours and picture, and the HeaderManager fields it is wired to.
struct MainSceneCategory {
  const char* panel;       // the panel object: "catchphrases"
  const char* button;      // its button in the main menu: "catchphrasesButton"
  const char* title;       // the header title while it is open, and its card's caption
  const char* subtitle;    // the card's second line; empty: the number of its sounds
  int colourClass;         // the catalog class whose sounds it lists; 0: not a sound list
  const char* scrolling;   // the list's scrolled content; empty for memes and games
  const char* opening;     // its panel's opening movement, played whenever the panel is shown
  const char* closing;     // its panel's closing movement, played by BackToMainMenu
  style::MenuColors colors;
  const char* background;  // its background picture

  void (HeaderManager::*open)();
  Ref<GameObject> HeaderManager::*panelField;
  Ref<Button> HeaderManager::*buttonField;
  Ref<GameObject> HeaderManager::*scrollingField;  // null for memes and games
  Color HeaderManager::*color1;
  Color HeaderManager::*color2;
  Sprite HeaderManager::*sprite;
};

// The eight in the order of the main menu: catchphrases, reactions, musics, Italian, therapy
// time, favorites, memes, games.
const std::array<MainSceneCategory, 8>& MainSceneCategories();
const MainSceneCategory& MainSceneCategoryNamed(const char* panel);

// The catalog class of the music tracks, which play on the music player.
inline constexpr int kMusicsColourClass = 3;

inline constexpr const char* kMainMenuTitle = "VoskoZarn";
inline constexpr const char* kMainMenuBackground = "Pictures/background_main_menu.png";

}  // namespace vz
