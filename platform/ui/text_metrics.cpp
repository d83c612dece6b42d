#include "platform/ui/text_metrics.h"

#include "platform/ui/text.h"

namespace vz {
namespace {

std::shared_ptr<const TextMetrics>& Installed() {
  static std::shared_ptr<const TextMetrics> metrics = std::make_shared<TextMetrics>();
  return metrics;
}

}  // namespace

float TextMetrics::Width(const Text& text, std::string_view piece) const {
  int characters = 0;
  for (unsigned char c : piece)
    if ((c & 0xC0) != 0x80) ++characters;  // count code points, not UTF-8 bytes
  return characters * text.fontSize * 0.5f;
}

float TextMetrics::LineHeight(const Text& text) const { return text.fontSize * 1.2f; }

const TextMetrics& TextMetrics::Current() { return *Installed(); }

void TextMetrics::Set(std::shared_ptr<const TextMetrics> metrics) {
  if (metrics) Installed() = std::move(metrics);
}

}  // namespace vz
