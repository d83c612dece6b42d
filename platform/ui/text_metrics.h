#pragma once

#include <memory>
#include <string_view>

namespace vz {

class Text;

// How wide a piece of a label is and how tall its lines are, in reference units. The frontend
// installs one measured from the real fonts, so that wrapping and preferred heights here match what
// it draws; until then an estimate from the font size stands in (half an em per character).
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual float Width(const Text& text, std::string_view piece) const;
  virtual float LineHeight(const Text& text) const;

  static const TextMetrics& Current();
  // Set(std::make_shared<TextMetrics>()) brings the estimate back.
  static void Set(std::shared_ptr<const TextMetrics> metrics);
};

}  // namespace vz
