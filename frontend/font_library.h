#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/font_style.h"

struct SDL_Surface;

namespace vz {

class Text;

// The fonts of the labels, shared by measuring and drawing so that both see the same glyphs: the
// app owns one and installs it (Service<FontLibrary>). A face is one font file with a style; each
// face opens at any pixel size on demand. Widths are measured at the reference size (1 pixel = 1
// reference unit), which is what the layout wraps by. Safe to call from any thread; SDL_ttf is
// initialised on first use.
class FontLibrary {
 public:
  static constexpr int kNoFace = -1;

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face of a font file (under the assets folder; empty: the default) in a style, falling
  // back to the default font (logged once); kNoFace when no font at all can be opened.
  int FaceOf(const std::string& font, FontStyle style);
  int FaceOf(const Text& text);
  // A piece of text in white on a transparent surface at a pixel size (the caller tints and frees
  // it), or nothing when it has no visible glyphs or cannot be drawn.
  SDL_Surface* RenderWhite(int face, int pixelSize, std::string_view piece);

  // Reference units at the given reference font size.
  float Width(int face, int fontSize, std::string_view piece);
  float LineHeight(int face, int fontSize);
  // Ascent plus descent: the height of a rendered line of glyphs.
  float GlyphHeight(int face, int fontSize);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
