#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace vz {

// A piece of a label in one colour. Line breaks stay in the text as '\n'.
struct TextRun {
  std::string text;
  Color color;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The label markup: <color=#RRGGBB>...</color> (or #RRGGBBAA), nestable. A tagged run takes the
// tag's colour with the label's alpha applied; anything that is not a well-formed colour tag, and a
// closing tag with nothing open, is shown as written.
class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text, Color base);
  // The text without its tags, as it reads on screen.
  static std::string Strip(std::string_view text);
};

}  // namespace vz
