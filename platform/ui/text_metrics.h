#pragma once

#include <string_view>

namespace vz {

class Text;

// How wide a piece of a label is and how tall its lines are, in reference units. The app installs
// one measured from the real fonts (Service<TextMetrics>), so that wrapping and preferred heights
// here match what is drawn; without one an estimate from the font size stands in (half an em per
// character).
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual float Width(const Text& text, std::string_view piece) const;
  virtual float LineHeight(const Text& text) const;
  // The height of one drawn line of glyphs (ascent plus descent), which is centred in its line.
  virtual float GlyphHeight(const Text& text) const;

  // The installed measurements, or the estimate.
  static const TextMetrics& Current();
};

}  // namespace vz
