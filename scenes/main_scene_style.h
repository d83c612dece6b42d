#pragma once

#include "content/palette.h"
#include "platform/engine/math.h"

namespace vz::style {

// The colour pair of a menu: the header bar, deep enough for white titles (and, on the white cards,
// for titles in it), and the overlay that lies lightly over the menu's background picture and
// deepens its hue. The pictures are drawn in
// these hues, so a menu's header, overlay and picture agree.
struct MenuColors {
  Color header;
  Color overlay;
};

inline constexpr MenuColors kMainMenu{Palette::kAccent, Color::Bytes(154, 163, 255, 80)};
inline constexpr MenuColors kCatchphrases{Color::Bytes(200, 62, 22), Color::Bytes(255, 177, 153, 80)};
inline constexpr MenuColors kReactions{Color::Bytes(196, 32, 94), Color::Bytes(248, 165, 194, 80)};
inline constexpr MenuColors kMusics{Color::Bytes(0, 121, 107), Color::Bytes(127, 209, 199, 80)};
inline constexpr MenuColors kItalian{Color::Bytes(46, 125, 50), Color::Bytes(165, 214, 167, 80)};
inline constexpr MenuColors kTherapyTime{Color::Bytes(1, 108, 172), Color::Bytes(167, 224, 251, 80)};
inline constexpr MenuColors kFavorites{Color::Bytes(168, 88, 0), Color::Bytes(255, 224, 138, 80)};
inline constexpr MenuColors kMemes{Color::Bytes(156, 52, 176), Color::Bytes(221, 168, 230, 80)};
inline constexpr MenuColors kGames{Color::Bytes(69, 90, 100), Color::Bytes(144, 164, 174, 80)};

// The cards of the main screen.
inline constexpr Color kCard = Color::White();
inline constexpr Color kCardShadow{0, 0, 0, 0.10f};

// Sizes, in reference units.
inline constexpr float kHeaderHeight = 250;
inline constexpr float kMargin = 36;
inline constexpr float kGap = 24;
inline constexpr float kMusicPlayerHeight = 340;  // the player's bar at the foot of the musics panel

// Pictures (paths under the assets folder).
inline constexpr const char* kRounded = "Pictures/button_rounded.png";
inline constexpr const char* kRound = "Pictures/button_round.png";
inline constexpr const char* kIconBack = "Pictures/icon_back.png";
inline constexpr const char* kIconStar = "Pictures/icon_star.png";
inline constexpr const char* kIconShare = "Pictures/icon_share.png";
inline constexpr const char* kIconRandom = "Pictures/icon_random.png";
inline constexpr const char* kIconPlay = "Pictures/icon_play.png";
inline constexpr const char* kIconPause = "Pictures/icon_pause.png";
inline constexpr const char* kIconStop = "Pictures/icon_stop.png";
inline constexpr const char* kIconRepeat = "Pictures/icon_repeat.png";
inline constexpr const char* kIconLock = "Pictures/icon_lock.png";
inline constexpr const char* kIconStarOutline = "Pictures/icon_star_outline.png";
inline constexpr const char* kLogo = "Pictures/logo.png";

}  // namespace vz::style
