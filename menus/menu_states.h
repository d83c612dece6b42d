#pragma once

namespace vz {

// The names of the animation states of the main screen, in one place: HeaderManager plays them
// and the screen layout defines them (scenes/main_scene_motion.cpp).
struct MenuStates {
  // The category buttons' container: away for a list, away downwards for the memes, and back.
  static constexpr const char* button_menu_open = "button_menu_open";
  static constexpr const char* button_menu_close = "button_menu_close";
  static constexpr const char* button_menu_open_memes = "button_menu_open_memes";
  static constexpr const char* button_menu_close_memes = "button_menu_close_memes";
  // The header, out of a scrolled list's way and back.
  static constexpr const char* header_move_up = "header_move_up";
  static constexpr const char* header_move_down = "header_move_down";
  // The new-memes bar that comes with the memes panel.
  static constexpr const char* new_meme_minibar_open = "new_meme_minibar_open";
  static constexpr const char* new_meme_minibar_close = "new_meme_minibar_close";
  // Each category panel's own movements, in the order of the main menu.
  static constexpr const char* catchphrases_open = "catchphrases_open";
  static constexpr const char* catchphrase_close = "catchphrase_close";
  static constexpr const char* reactions_open = "reactions_open";
  static constexpr const char* reactions_close = "reactions_close";
  static constexpr const char* musics_open = "musics_open";
  static constexpr const char* musics_close = "musics_close";
  static constexpr const char* italian_open = "italian_open";
  static constexpr const char* italian_close = "italian_close";
  static constexpr const char* therapy_open = "therapy_open";
  static constexpr const char* therapy_close = "therapy_close";
  static constexpr const char* favorites_open = "favorites_open";
  static constexpr const char* favorites_close = "favorites_close";
  static constexpr const char* memes_open = "memes_open";
  static constexpr const char* memes_close = "memes_close";
  static constexpr const char* games_open = "games_open";
  static constexpr const char* games_close = "games_close";
};

}  // namespace vz
