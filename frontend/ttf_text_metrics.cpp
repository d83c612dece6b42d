/*
 * Measures labels with the face FontLibrary picks for the text, or through the TextMetrics base
 * when it has none.
 */
#include "frontend/ttf_text_metrics.h"

#include "frontend/font_library.h"
#include "platform/ui/text.h"

namespace vz {

float TtfTextMetrics::Width(const Text& text, std::string_view piece) const {
  int face = fonts_.FaceOf(text);
  // The qualified call runs the base's own estimate; an unqualified one would land here again and
  // never return.
  if (face == FontLibrary::kNoFace) return TextMetrics::Width(text, piece);
  return fonts_.Width(face, text.fontSize, piece);
}

float TtfTextMetrics::LineHeight(const Text& text) const {
  int face = fonts_.FaceOf(text);
  if (face == FontLibrary::kNoFace) return TextMetrics::LineHeight(text);
  return fonts_.LineHeight(face, text.fontSize);
}

float TtfTextMetrics::GlyphHeight(const Text& text) const {
  int face = fonts_.FaceOf(text);
  if (face == FontLibrary::kNoFace) return TextMetrics::GlyphHeight(text);
  return fonts_.GlyphHeight(face, text.fontSize);
}

}  // namespace vz
