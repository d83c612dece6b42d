/*
 * Passes a label's text through markup parsing and line breaking with the current metrics, and
 * derives its preferred size from the resulting lines.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/ui/text_metrics.h"

namespace vz {

Text::Text() {
  raycastTarget = false;
  color = Color::Bytes(50, 50, 50);
}

std::vector<TextRun> Text::Runs() const {
  if (!richText) return {TextRun{text, color}};
  return RichText::Parse(text, color);
}

std::vector<TextLine> Text::Lines(float width) const {
  const TextMetrics& metrics = TextMetrics::Current();
  return TextLayout::Break(Runs(), width, wrap, [&](std::string_view piece) { return metrics.Width(*this, piece); });
}

float Text::LineHeight() const { return TextMetrics::Current().LineHeight(*this) * lineSpacing; }

Vec2 Text::PreferredSize(float width) const {
  if (text.empty()) return {0, 0};
  auto lines = Lines(width);
  float widest = 0;
  for (const auto& line : lines) widest = std::max(widest, line.width);
  // Empty lines count towards the height: three lines at a line height of 48 need 144. The width
  // is the widest line's, not the width offered.
  return {widest, LineHeight() * static_cast<float>(lines.size())};
}

}  // namespace vz
