/*
 * Estimates label sizes from the font size alone, and picks the metrics callers get: the installed
 * service if there is one, otherwise the shared estimate.
 */
#include "platform/ui/text_metrics.h"

#include "platform/engine/service.h"
#include "platform/ui/text.h"

namespace vz {
namespace {
const TextMetrics kEstimate;
}  // namespace

float TextMetrics::Width(const Text& text, std::string_view piece) const {
  int characters = 0;
  for (unsigned char c : piece)
    if ((c & 0xC0) != 0x80) ++characters;  // count code points, not UTF-8 bytes
  // At font size 20, five code points measure 5 * 20 * 0.5 = 50.
  return characters * text.fontSize * 0.5f;
}

float TextMetrics::LineHeight(const Text& text) const { return text.fontSize * 1.2f; }

float TextMetrics::GlyphHeight(const Text& text) const { return static_cast<float>(text.fontSize); }

const TextMetrics& TextMetrics::Current() {
  const TextMetrics* installed = Service<TextMetrics>::Get();
  return installed ? *installed : kEstimate;
}

}  // namespace vz
