#include "frontend/font_library.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/system_font.h"
#include "platform/engine/log.h"
#include "platform/storage/paths.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

// The default family; the packages depend on fonts-dejavu-core so that it is there.
constexpr const char* kDefaultFamily = "DejaVu Sans";

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using WidthCache = std::unordered_map<std::string, float, StringHash, std::equal_to<>>;

// Beyond this many measured pieces a size's cache starts again, so odd texts cannot grow it forever.
constexpr std::size_t kMaxCachedWidths = 20000;

// Far above any font file; mapped only when it is a regular file, so a FIFO cannot block the frame.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;

// A font file mapped read-only: FreeType reads only the tables and glyphs it needs, and only the
// pages it reads are resident (a copy on the heap would keep all of the file, about 0.7 MB each).
class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::size_t>(info.st_size) <= kMaxFontFileBytes) {
      void* at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        data_ = at;
        size_ = static_cast<std::size_t>(info.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_) ::munmap(data_, size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const void* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

struct Face {
  std::string file;
  int ttfStyle = TTF_STYLE_NORMAL;  // synthetic bold or italic when the file lacks it
  std::shared_ptr<const MappedFile> bytes;
  // One font object a face, set to the size asked for: each object of its own would hold its
  // own copy of the font's tables and its own shaping plans (about 0.5 MB each).
  TTF_Font* font = nullptr;
  int size = 0;
  std::map<int, WidthCache> widths;
};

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
    std::shared_ptr<const MappedFile> bytes;
    for (const Face& f : faces)
      if (f.file == file) bytes = f.bytes;
    if (!bytes) bytes = std::make_shared<const MappedFile>(path);
    if (!bytes->data()) return kNoFace;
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

  // The default font: committed fonts under assets/Fonts first, then the desktop's DejaVu Sans
  // (or, without it, what fontconfig puts in its place).
  int DefaultFace(FontStyle style) {
    for (bool exact : {true, false}) {
      DefaultFile d = DefaultFor(style, exact);
      std::filesystem::path file = Paths::AssetsDir() / "Fonts" / d.name;
      std::error_code error;
      if (!std::filesystem::exists(file, error)) continue;
      if (int face = FaceForFile(file, d.syntheticStyle); face != kNoFace) return face;
    }
    std::optional<SystemFont> system = SystemFont::Match(kDefaultFamily, style);
    if (!system) return kNoFace;
    if (system->family != kDefaultFamily)
      LogOnce("family", std::string(kDefaultFamily) + " is not installed (fonts-dejavu-core): using " + system->family +
                            " (" + system->file.string() + ")");
    int synthetic = (system->boldMissing ? TTF_STYLE_BOLD : 0) | (system->italicMissing ? TTF_STYLE_ITALIC : 0);
    return FaceForFile(system->file, synthetic);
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
    if (face == kNoFace)
      LogOnce("", std::string("No font found: fontconfig offers no usable font for ") + kDefaultFamily +
                      " (install fonts-dejavu-core): labels are not drawn");
    return face;
  }

  void LogOnce(const std::string& key, const std::string& line) {
    if (loggedMissing.emplace(key, true).second) Log::Error(line);
  }

  TTF_Font* Open(int id, int pixelSize) {
    if (id < 0 || id >= static_cast<int>(faces.size())) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    Face& face = faces[static_cast<std::size_t>(id)];
    if (face.font) {
      if (face.size != pixelSize) {
        // Unknown after a failure: the next call sets it again.
        face.size = TTF_SetFontSize(face.font, pixelSize) == 0 ? pixelSize : 0;
        if (face.size == 0) return nullptr;
      }
      return face.font;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(face.bytes->data(), static_cast<int>(face.bytes->size()));
    face.font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!face.font) return nullptr;
    face.size = pixelSize;
    TTF_SetFontStyle(face.font, face.ttfStyle);
    // Light hinting works only vertically, so advances scale with the size and drawn widths
    // follow the widths measured at the reference size.
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    return face.font;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}

FontLibrary::~FontLibrary() {
  for (Face& face : impl_->faces)
    if (face.font) TTF_CloseFont(face.font);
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
