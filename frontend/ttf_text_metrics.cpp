#include "frontend/ttf_text_metrics.h"

#include <atomic>
#include <memory>

#include "frontend/font_library.h"
#include "platform/ui/text.h"

namespace vz {

float TtfTextMetrics::Width(const Text& text, std::string_view piece) const {
  FontLibrary& fonts = FontLibrary::Shared();
  int face = fonts.FaceOf(text);
  if (face == FontLibrary::kNoFace) return TextMetrics::Width(text, piece);
  return fonts.Width(face, text.fontSize, piece);
}

float TtfTextMetrics::LineHeight(const Text& text) const {
  FontLibrary& fonts = FontLibrary::Shared();
  int face = fonts.FaceOf(text);
  if (face == FontLibrary::kNoFace) return TextMetrics::LineHeight(text);
  return fonts.LineHeight(face, text.fontSize);
}

bool TtfTextMetrics::Install() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return false;
  TextMetrics::Set(std::make_shared<TtfTextMetrics>());
  return true;
}

}  // namespace vz
