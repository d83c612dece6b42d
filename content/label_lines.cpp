/*
 * Turns a label's double spaces into line breaks, and compares a shown text with a label by the
 * same rule; both walks ask LineBreakAt, so they agree.
 */
#include "content/label_lines.h"

namespace vz {
namespace {
bool LineBreakAt(std::string_view label, std::size_t i) {
  return label[i] == ' ' && i + 1 < label.size() && label[i + 1] == ' ';
}
}  // namespace

std::string LabelLines(std::string_view label) {
  std::string lines;
  lines.reserve(label.size());
  for (std::size_t i = 0; i < label.size(); ++i) {
    const bool lineBreak = LineBreakAt(label, i);
    lines += lineBreak ? '\n' : label[i];
    // Skips the pair's second space, so three spaces give a line break and one space.
    if (lineBreak) ++i;
  }
  return lines;
}

bool ShowsLabel(std::string_view shown, std::string_view label) {
  std::size_t s = 0;
  for (std::size_t i = 0; i < label.size(); ++i, ++s) {
    const bool lineBreak = LineBreakAt(label, i);
    if (s >= shown.size() || shown[s] != (lineBreak ? '\n' : label[i])) return false;
    if (lineBreak) ++i;
  }
  // Text left over in `shown` after the label ends is a mismatch too.
  return s == shown.size();
}

}  // namespace vz
