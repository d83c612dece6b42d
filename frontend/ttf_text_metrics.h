#pragma once

#include <string_view>

#include "platform/ui/text_metrics.h"

namespace vz {

class FontLibrary;

// Label measurements from the real fonts, so that the layout wraps exactly where the renderer
// draws. Falls back to the estimate when no font can be opened. The fonts must outlive it.
class TtfTextMetrics : public TextMetrics {
 public:
  explicit TtfTextMetrics(FontLibrary& fonts) : fonts_(fonts) {}

  float Width(const Text& text, std::string_view piece) const override;
  float LineHeight(const Text& text) const override;
  float GlyphHeight(const Text& text) const override;

 private:
  FontLibrary& fonts_;
};

}  // namespace vz
