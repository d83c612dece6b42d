/*
 * Asks fontconfig for the best scalable font for a family and style, then checks what came back.
 * The request goes in as a pattern, and the answer's file, family, weight and slant are read from
 * the match. Flags record where the found face falls short of the style.
 */
#include "frontend/system_font.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace vz {

std::optional<SystemFont> SystemFont::Match(const std::string& family, FontStyle style) {
  bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
  bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // SDL_ttf draws outlines only; bitmap fonts would be scaled to mush.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitutions must come before FcFontMatch, which expects a pattern completed by the
  // configuration's rules and the defaults.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                                FcPatternDestroy);
  if (!match || result != FcResultMatch) return std::nullopt;
  FcChar8* file = nullptr;
  FcBool scalable = FcFalse;
  // The string belongs to the match, so it is copied into the result before the match is
  // destroyed.
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  if (FcPatternGetBool(match.get(), FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) return std::nullopt;
  SystemFont font;
  font.file = reinterpret_cast<const char*>(file);
  if (FcChar8* name = nullptr; FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch && name)
    font.family = reinterpret_cast<const char*>(name);
  // These values stand if the match lacks the property, so an unstated weight or slant counts as
  // regular or roman.
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  // Demibold is bold enough: a medium face sets the flag for a bold request, a demibold one does
  // not. Likewise, an oblique slant passes for italic below.
  font.boldMissing = bold && weight < FC_WEIGHT_DEMIBOLD;
  font.italicMissing = italic && slant == FC_SLANT_ROMAN;
  return font;
}

}  // namespace vz
