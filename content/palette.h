#pragma once

#include "platform/engine/math.h"

namespace vz {

// The colours that several parts of the app share, so that each is written once: the look of a
// sound button by its colour class (the category lists and the favourites give a sound the same
// look), the music player's repeat button (the scene paints it, the sound library retints it),
// and the neutral inks and accent of every screen. Colours used by one screen alone stay with it.
struct Palette {
  // A sound button's colours. The outline and the caption share the first, and the second is the
  // pressed tint, as the favourites keep them; the button's own colour behind the caption is a deep
  // shade of the same hue, dark enough for the light caption to read on it (pressed, it only
  // darkens), and the caption's thin rim, deeper still, carries the glyphs' edge where the hue is
  // itself dark.
  struct SoundColors {
    Color outline;
    Color pressed;
    Color card;
    Color rim;
  };
  // By colour class, 1 catchphrases .. 5 therapy time.
  static constexpr SoundColors kSoundClass[5] = {
      {Color::Bytes(101, 224, 223), Color::Bytes(157, 224, 223), Color::Bytes(20, 82, 81), Color::Bytes(4, 22, 22)},
      {Color::Bytes(255, 67, 0), Color::Bytes(255, 114, 123), Color::Bytes(50, 16, 5), Color::Bytes(12, 3, 0)},
      {Color::Bytes(86, 97, 255), Color::Bytes(121, 143, 241), Color::Bytes(10, 12, 41), Color::Bytes(0, 0, 0)},
      {Color::Bytes(144, 195, 169), Color::Bytes(139, 190, 164), Color::Bytes(18, 73, 45), Color::Bytes(3, 16, 9)},
      {Color::Bytes(250, 166, 242), Color::Bytes(248, 212, 245), Color::Bytes(100, 24, 93), Color::Bytes(24, 4, 22)},
  };
  static constexpr const SoundColors& OfClass(int colourClass) { return kSoundClass[colourClass - 1]; }

  // The app's accent: the main menu's header, the music player's controls, the start button.
  static constexpr Color kAccent = Color::Bytes(86, 97, 255);
  static constexpr Color kInk = Color::Bytes(33, 33, 48);
  static constexpr Color kMutedInk = Color::Bytes(108, 110, 132);
  static constexpr Color kOnColour = Color::White();

  // The repeat button of the music player and its icon, off and on.
  static constexpr Color kRepeatOffButton = Color::Bytes(255, 255, 255, 150);
  static constexpr Color kRepeatOffIcon = Color::Bytes(132, 132, 132);
  static constexpr Color kRepeatOnButton = kAccent;
  static constexpr Color kRepeatOnIcon = Color::White();
};

}  // namespace vz
