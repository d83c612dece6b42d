#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/rich_text.h"

namespace vz {

// One line of a label as it is drawn: its runs left to right and their width.
struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
};

// Breaks runs into lines: at every '\n', and with wrapping at the last space that keeps a line
// within the width (a word longer than the width is cut between characters). Spaces at a wrap are
// dropped.
class TextLayout {
 public:
  using Measure = std::function<float(std::string_view)>;
  // A width of 0 or less, or no wrapping, breaks only at '\n'.
  static std::vector<TextLine> Break(const std::vector<TextRun>& runs, float width, bool wrap, const Measure& measure);
};

}  // namespace vz
