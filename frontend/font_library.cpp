#include "frontend/font_library.h"

#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

const std::filesystem::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using WidthCache = std::unordered_map<std::string, float, StringHash, std::equal_to<>>;

// Beyond this many measured pieces a size's cache starts again, so odd texts cannot grow it forever.
constexpr std::size_t kMaxCachedWidths = 20000;

struct Face {
  std::string file;
  int ttfStyle = TTF_STYLE_NORMAL;  // synthetic bold or italic when the file lacks it
  std::shared_ptr<std::vector<char>> bytes;
  std::map<int, TTF_Font*> sizes;
  std::map<int, WidthCache> widths;
};

// Far above any font file; read only when it is a regular file, so a FIFO cannot block the frame.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;

bool ReadFile(const std::filesystem::path& path, std::vector<char>& out) {
  auto bytes = ReadWholeFile(path, kMaxFontFileBytes);
  if (!bytes) return false;
  out.assign(bytes->begin(), bytes->end());
  return !out.empty();
}

// The file name of the default font for a style and whether the style must be synthesised.
struct DefaultFile {
  const char* name;
  int syntheticStyle;
};
DefaultFile DefaultFor(FontStyle style, bool exact) {
  switch (style) {
    case FontStyle::Bold:
      return exact ? DefaultFile{"DejaVuSans-Bold.ttf", 0} : DefaultFile{"DejaVuSans.ttf", TTF_STYLE_BOLD};
    case FontStyle::Italic:
      return exact ? DefaultFile{"DejaVuSans-Oblique.ttf", 0} : DefaultFile{"DejaVuSans.ttf", TTF_STYLE_ITALIC};
    case FontStyle::BoldItalic:
      return exact ? DefaultFile{"DejaVuSans-BoldOblique.ttf", 0}
                   : DefaultFile{"DejaVuSans-Bold.ttf", TTF_STYLE_ITALIC};
    case FontStyle::Normal:
      break;
  }
  return {"DejaVuSans.ttf", 0};
}

int TtfStyleOf(FontStyle style) {
  switch (style) {
    case FontStyle::Bold:
      return TTF_STYLE_BOLD;
    case FontStyle::Italic:
      return TTF_STYLE_ITALIC;
    case FontStyle::BoldItalic:
      return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    case FontStyle::Normal:
      break;
  }
  return TTF_STYLE_NORMAL;
}

}  // namespace

struct FontLibrary::Impl {
  std::mutex mutex;
  bool ttfReady = false;
  bool ttfFailed = false;
  std::vector<Face> faces;
  // (font, style) as a label asks for it -> face; kNoFace once nothing could be opened.
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> resolved;
  std::unordered_map<std::string, bool> loggedMissing;

  bool EnsureTtf() {
    if (ttfReady) return true;
    if (ttfFailed) return false;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      ttfFailed = true;
      Log::Error(std::string("Fonts unavailable: ") + TTF_GetError());
      return false;
    }
    ttfReady = true;
    return true;
  }

  // A face for a file, reusing one already open; kNoFace when the file cannot be read.
  int FaceForFile(const std::filesystem::path& path, int ttfStyle) {
    std::string file = path.string();
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (faces[i].file == file && faces[i].ttfStyle == ttfStyle) return static_cast<int>(i);
    auto bytes = std::make_shared<std::vector<char>>();
    for (const Face& f : faces)
      if (f.file == file) bytes = f.bytes;
    if (bytes->empty() && !ReadFile(path, *bytes)) return kNoFace;
    Face face;
    face.file = file;
    face.ttfStyle = ttfStyle;
    face.bytes = std::move(bytes);
    faces.push_back(std::move(face));
    int id = static_cast<int>(faces.size()) - 1;
    if (!Open(id, 32)) {
      faces.pop_back();
      return kNoFace;
    }
    return id;
  }

  // The default font: committed fonts under assets/Fonts first, then the system's DejaVu.
  int DefaultFace(FontStyle style) {
    for (bool exact : {true, false}) {
      DefaultFile d = DefaultFor(style, exact);
      for (const auto& dir : {Paths::AssetsDir() / "Fonts", kSystemFonts}) {
        std::error_code error;
        if (!std::filesystem::exists(dir / d.name, error)) continue;
        int face = FaceForFile(dir / d.name, d.syntheticStyle);
        if (face != kNoFace) return face;
      }
    }
    return kNoFace;
  }

  int Resolve(const std::string& font, FontStyle style) {
    if (!EnsureTtf()) return kNoFace;
    int face = kNoFace;
    if (!font.empty()) {
      std::filesystem::path path = font;
      if (path.is_relative()) path = Paths::AssetsDir() / path;
      face = FaceForFile(path, TtfStyleOf(style));
      if (face == kNoFace) LogOnce(font, "Font not found: " + path.string() + " (using the default font)");
    }
    if (face == kNoFace) face = DefaultFace(style);
    if (face == kNoFace) LogOnce("", "No font could be opened: labels are not drawn");
    return face;
  }

  void LogOnce(const std::string& key, const std::string& line) {
    if (loggedMissing.emplace(key, true).second) Log::Error(line);
  }

  TTF_Font* Open(int id, int pixelSize) {
    if (id < 0 || id >= static_cast<int>(faces.size())) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    Face& face = faces[static_cast<std::size_t>(id)];
    auto found = face.sizes.find(pixelSize);
    if (found != face.sizes.end()) return found->second;
    SDL_RWops* rw = SDL_RWFromConstMem(face.bytes->data(), static_cast<int>(face.bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (font) {
      TTF_SetFontStyle(font, face.ttfStyle);
      // Light hinting works only vertically, so advances scale with the size and drawn widths
      // follow the widths measured at the reference size.
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    face.sizes.emplace(pixelSize, font);
    return font;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}

FontLibrary::~FontLibrary() {
  for (Face& face : impl_->faces)
    for (auto& [size, font] : face.sizes)
      if (font) TTF_CloseFont(font);
}

int FontLibrary::FaceOf(const std::string& font, FontStyle style) {
  std::lock_guard lock(impl_->mutex);
  std::string key = font;
  key += static_cast<char>('0' + static_cast<int>(style));
  auto found = impl_->resolved.find(key);
  if (found != impl_->resolved.end()) return found->second;
  int face = impl_->Resolve(font, style);
  impl_->resolved.emplace(std::move(key), face);
  return face;
}

int FontLibrary::FaceOf(const Text& text) { return FaceOf(text.font, text.fontStyle); }

SDL_Surface* FontLibrary::RenderWhite(int face, int pixelSize, std::string_view piece) {
  if (piece.find_first_not_of(' ') == std::string_view::npos) return nullptr;
  std::lock_guard lock(impl_->mutex);
  TTF_Font* font = impl_->Open(face, pixelSize);
  if (!font) return nullptr;
  std::string text(piece);
  return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
}

float FontLibrary::Width(int face, int fontSize, std::string_view piece) {
  if (piece.empty()) return 0;
  std::lock_guard lock(impl_->mutex);
  TTF_Font* font = impl_->Open(face, fontSize);
  if (!font) return 0;
  WidthCache& cache = impl_->faces[static_cast<std::size_t>(face)].widths[fontSize];
  if (auto found = cache.find(piece); found != cache.end()) return found->second;
  int w = 0, h = 0;
  std::string text(piece);
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = 0;
  if (cache.size() >= kMaxCachedWidths) cache.clear();
  cache.emplace(std::move(text), static_cast<float>(w));
  return static_cast<float>(w);
}

float FontLibrary::LineHeight(int face, int fontSize) {
  std::lock_guard lock(impl_->mutex);
  TTF_Font* font = impl_->Open(face, fontSize);
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : fontSize * 1.2f;
}

float FontLibrary::GlyphHeight(int face, int fontSize) {
  std::lock_guard lock(impl_->mutex);
  TTF_Font* font = impl_->Open(face, fontSize);
  return font ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(fontSize);
}

}  // namespace vz
