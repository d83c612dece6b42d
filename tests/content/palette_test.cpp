#include "content/palette.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/contrast.h"

namespace vz {
namespace {

using test::ContrastRatio;
using test::TextReads;

// Every colour class keeps the colours the favourites give its sounds, and its caption reads on
// its button as it rests and while it is pressed (the pressed tint multiplies the button's colour).
TEST(Palette, EachSoundClassKeepsItsFavouritesColoursAndItsCaptionReadsOnItsButton) {
  struct Case {
    const char* menu;
    Color outline, pressed;
  };
  const Case cases[] = {
      {"catchphrases", Color::Bytes(101, 224, 223), Color::Bytes(157, 224, 223)},
      {"reactions", Color::Bytes(255, 67, 0), Color::Bytes(255, 114, 123)},
      {"musics", Color::Bytes(86, 97, 255), Color::Bytes(121, 143, 241)},
      {"Italian", Color::Bytes(144, 195, 169), Color::Bytes(139, 190, 164)},
      {"therapy time", Color::Bytes(250, 166, 242), Color::Bytes(248, 212, 245)},
  };
  for (int colourClass = 1; colourClass <= 5; ++colourClass) {
    const Case& c = cases[colourClass - 1];
    SCOPED_TRACE(c.menu);
    const Palette::SoundColors& colors = Palette::OfClass(colourClass);
    EXPECT_EQ(colors.outline, c.outline);
    EXPECT_EQ(colors.pressed, c.pressed);
    EXPECT_EQ(colors.card.a, 1.0f) << "the caption is measured on the button alone";
    const Color caption = colors.outline;
    for (const Color& behind : {colors.card, colors.card * colors.pressed}) {
      const double onButton = ContrastRatio(caption, behind), onRim = ContrastRatio(caption, colors.rim);
      EXPECT_TRUE(TextReads(onButton, onRim)) << "caption on its button " << onButton << ":1, on its rim " << onRim
                                              << ":1";
    }
  }
}

// The inks of every screen on the white of the cards, and the white of captions on the accent.
TEST(Palette, TheInksReadOnWhiteAndWhiteReadsOnTheAccent) {
  struct Case {
    const char* name;
    Color text, behind;
  };
  const Case cases[] = {
      {"ink on white", Palette::kInk, Color::White()},
      {"muted ink on white", Palette::kMutedInk, Color::White()},
      {"white on the accent", Palette::kOnColour, Palette::kAccent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GE(ContrastRatio(c.text, c.behind), test::kTextContrast);
  }
}

// The measure itself, on pairs whose ratios are known.
TEST(Palette, ContrastIsMeasuredAsTheGuidelinesDo) {
  struct Case {
    const char* name;
    Color a, b;
    double ratio;
  };
  const Case cases[] = {
      {"black on white", Color::Bytes(0, 0, 0), Color::White(), 21.0},
      {"the same colour", Color::Bytes(120, 40, 200), Color::Bytes(120, 40, 200), 1.0},
      {"mid grey on white", Color::Bytes(118, 118, 118), Color::White(), 4.54},
      {"light cyan on white", Color::Bytes(101, 224, 223), Color::White(), 1.58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
    EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.01);
  }
  EXPECT_FALSE(TextReads(4.4, 1.0));
  EXPECT_TRUE(TextReads(3.1, 4.6));
  EXPECT_FALSE(TextReads(2.9, 21.0)) << "a rim cannot carry a fill that vanishes into its background";
}

}  // namespace
}  // namespace vz
