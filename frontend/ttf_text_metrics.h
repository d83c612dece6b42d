#pragma once

#include <string_view>

#include "platform/ui/text_metrics.h"

namespace vz {

// Label measurements from the real fonts (the shared FontLibrary), so that the layout wraps
// exactly where the renderer draws. Falls back to the estimate when no font can be opened.
class TtfTextMetrics : public TextMetrics {
 public:
  float Width(const Text& text, std::string_view piece) const override;
  float LineHeight(const Text& text) const override;

  // Makes these the measurements of every label, once; later calls do nothing. True when they
  // were installed by this call.
  static bool Install();
};

}  // namespace vz
