#include "frontend/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/pixel_picture.h"
#include "platform/render/sprite.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "platform/ui/picture_header.h"

namespace vz {
namespace {

// Far above any picture or slices list of ours; a larger file is not read at all.
constexpr std::size_t kMaxPictureFileBytes = 32u << 20;
// Pictures up to this many pixels keep their pixels for rimmed copies (a button is 144 x 144).
constexpr int kMaxKeptPixels = 256 * 256;
constexpr std::size_t kMaxSlicesBytes = 1u << 20;

struct Borders {
  int edges[4] = {0, 0, 0, 0};
};

// The nine-slice borders named by a folder's slices.txt, by file name.
std::unordered_map<std::string, Borders> ReadSlices(const std::filesystem::path& folder) {
  std::unordered_map<std::string, Borders> slices;
  auto bytes = ReadWholeFile(folder / "slices.txt", kMaxSlicesBytes);
  std::istringstream in(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
  std::string line;
  while (std::getline(in, line)) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string name;
    std::vector<int> numbers;
    int n = 0;
    if (!(words >> name)) continue;
    while (words >> n) numbers.push_back(std::max(0, n));
    Borders b;
    if (numbers.size() == 1)
      for (int& e : b.edges) e = numbers[0];
    else if (numbers.size() == 4)
      for (int i = 0; i < 4; ++i) b.edges[i] = numbers[static_cast<std::size_t>(i)];
    else
      continue;
    slices[name] = b;
  }
  return slices;
}

// Decodes a picture only when its header names a format and a size we accept, as the format its
// header names (never by SDL_image's guess, which tries other formats on anything it cannot place).
// Sets `why` when it does not decode.
SDL_Surface* Decode(std::span<const std::uint8_t> bytes, std::string& why) {
  why = PictureHeader::Refusal(bytes);
  if (!why.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, PictureHeader::Read(bytes)->TypeName()) : nullptr;
  if (!surface) why = IMG_GetError();
  return surface;
}

struct ByteSlot {
  std::weak_ptr<const std::vector<std::uint8_t>> bytes;
  TextureCache::Picture picture;
  bool failed = false;
};

struct FileSlot {
  TextureCache::Picture picture;
  bool failed = false;
};

// Pixels the app writes (a video frame): one streaming texture, refilled when the revision moves.
struct PixelSlot {
  std::weak_ptr<const PixelPicture> holder;
  TextureCache::Picture picture;
  std::uint64_t revision = 0;
};

// The nine-slice borders of a file by its folder's slices.txt, read once a folder.
using SlicesByFolder = std::unordered_map<std::string, std::unordered_map<std::string, Borders>>;
const Borders* SlicesOf(const std::filesystem::path& file, SlicesByFolder& folders) {
  std::string folder = file.parent_path().string();
  auto found = folders.find(folder);
  if (found == folders.end()) found = folders.emplace(folder, ReadSlices(file.parent_path())).first;
  auto entry = found->second.find(file.filename().string());
  return entry == found->second.end() ? nullptr : &entry->second;
}

}  // namespace

struct TextureCache::Impl {
  SDL_Renderer* renderer;
  unsigned long nextId = 1;
  std::unordered_map<std::string, FileSlot> files;
  std::unordered_map<const void*, ByteSlot> bytes;
  std::unordered_map<const void*, PixelSlot> pixels;
  SlicesByFolder slices;

  // The picture of a decoded surface (taken); `slices` may name its borders. Sets `upload` to
  // what its texture is made from; none when it failed.
  static TextureCache::Picture Examine(SDL_Surface* loaded, const Borders* slices, SDL_Surface*& upload) {
    TextureCache::Picture picture;
    upload = nullptr;
    if (!loaded) return picture;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return picture;
    picture.width = surface->w;
    picture.height = surface->h;
    const int* e = slices ? slices->edges : nullptr;
    // Borders that do not fit the picture would draw nothing sensible: it stretches whole instead.
    if (e && e[0] + e[2] <= picture.width && e[1] + e[3] <= picture.height) std::copy(e, e + 4, picture.border);
    Analyse(surface, picture);
    if (picture.width * picture.height <= kMaxKeptPixels) {
      picture.pixels = surface;
      ++surface->refcount;  // shared with the upload, which frees its own reference
    }
    // A picture with no see-through pixel loses its alpha channel: SDL copies and fades such
    // pictures on its fast paths.
    bool opaque = true;
    for (int p = 0; p < (picture.Sliced() ? 9 : 1); ++p) opaque = opaque && picture.pieces[p].opaque;
    if (opaque) {
      if (SDL_Surface* solid = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
        SDL_FreeSurface(surface);
        surface = solid;
      }
    }
    upload = surface;
    return picture;
  }

  // Makes the texture of an examined picture (taking `upload`); none when it cannot be made.
  TextureCache::Picture Upload(TextureCache::Picture picture, SDL_Surface* upload) {
    if (!upload) return picture;
    picture.id = nextId++;
    picture.texture = SDL_CreateTextureFromSurface(renderer, upload);
    SDL_FreeSurface(upload);
    if (picture.texture) {
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    }
    return picture;
  }

  static TextureCache::Prepared PrepareFile(const std::string& spritePath, SlicesByFolder& folders) {
    TextureCache::Prepared prepared;
    prepared.path = spritePath;
    std::filesystem::path path = spritePath;
    if (path.is_relative()) path = Paths::AssetsDir() / path;
    ReadProblem problem;
    std::string why;
    auto bytes = ReadWholeFile(path, kMaxPictureFileBytes, Links::Follow, &problem);
    if (bytes) prepared.picture = Examine(Decode(*bytes, why), SlicesOf(path, folders), prepared.surface);
    else why = Describe(problem);
    if (!prepared.surface)
      prepared.failure = std::string(problem == ReadProblem::Missing ? "Picture not found: " : "Picture could not be read: ") +
                         path.string() + " (" + why + "; drawn as its colour)";
    return prepared;
  }

  // Makes the texture of a prepared picture, holding its pixels once more.
  FileSlot& Keep(const TextureCache::Prepared& prepared) {
    FileSlot slot;
    if (prepared.surface) ++prepared.surface->refcount;
    TextureCache::Picture picture = prepared.picture;
    if (picture.pixels) ++picture.pixels->refcount;
    slot.picture = Upload(picture, prepared.surface);
    slot.failed = !slot.picture.texture;
    return files.emplace(prepared.path, std::move(slot)).first->second;
  }

  static void Analyse(SDL_Surface* surface, TextureCache::Picture& picture) {
    if (SDL_LockSurface(surface) != 0) return;
    const int* b = picture.border;
    int xs[4] = {0, b[0], picture.width - b[2], picture.width};
    int ys[4] = {0, b[1], picture.height - b[3], picture.height};
    int pieces = picture.Sliced() ? 9 : 1;
    for (int p = 0; p < pieces; ++p) {
      int x0 = pieces == 1 ? 0 : xs[p % 3], x1 = pieces == 1 ? picture.width : xs[p % 3 + 1];
      int y0 = pieces == 1 ? 0 : ys[p / 3], y1 = pieces == 1 ? picture.height : ys[p / 3 + 1];
      if (x1 <= x0 || y1 <= y0) continue;
      Uint32 first = Row(surface, y0)[x0];
      bool opaque = true, uniform = true;
      for (int y = y0; y < y1 && (opaque || uniform); ++y) {
        const Uint32* row = Row(surface, y);
        for (int x = x0; x < x1; ++x) {
          if ((row[x] >> 24) != 0xFF) opaque = false;
          if (row[x] != first) uniform = false;
        }
      }
      TextureCache::Picture::Piece& piece = picture.pieces[p];
      piece.opaque = opaque;
      piece.uniform = opaque && uniform;
      piece.r = static_cast<unsigned char>(first >> 16);
      piece.g = static_cast<unsigned char>(first >> 8);
      piece.b = static_cast<unsigned char>(first);
    }
    SDL_UnlockSurface(surface);
  }
  static const Uint32* Row(SDL_Surface* surface, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
  }

  const TextureCache::Picture* Pixels(const std::shared_ptr<const PixelPicture>& holder) {
    if (holder->width() <= 0 || holder->height() <= 0) return nullptr;  // no frame yet
    PixelSlot& slot = pixels[holder.get()];
    TextureCache::Picture& picture = slot.picture;
    // A new holder at a freed one's address, or a new size: a texture of its own.
    if (slot.holder.lock() != holder || picture.width != holder->width() || picture.height != holder->height() ||
        picture.pieces[0].opaque != holder->opaque()) {
      Free(picture);
      picture = {};
      slot.holder = holder;
      picture.texture = SDL_CreateTexture(renderer, holder->opaque() ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, holder->width(), holder->height());
      if (!picture.texture) return nullptr;
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
      picture.width = holder->width();
      picture.height = holder->height();
      picture.pieces[0].opaque = holder->opaque();
      slot.revision = holder->revision() - 1;
    }
    if (slot.revision != holder->revision()) {
      SDL_UpdateTexture(picture.texture, nullptr, holder->pixels().data(), holder->width() * 4);
      slot.revision = holder->revision();
    }
    return &picture;
  }

  static void Free(TextureCache::Picture& picture) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
    if (picture.pixels) SDL_FreeSurface(picture.pixels);
    picture.texture = nullptr;
    picture.pixels = nullptr;
  }
};

TextureCache::TextureCache(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  // Loads the decoders once; IMG_Load would also load them on demand, this only fixes the moment.
  static const bool decodersReady = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)decodersReady;
}

TextureCache::~TextureCache() {
  for (auto& [path, slot] : impl_->files) Impl::Free(slot.picture);
  for (auto& [key, slot] : impl_->bytes) Impl::Free(slot.picture);
  for (auto& [key, slot] : impl_->pixels) Impl::Free(slot.picture);
}

const TextureCache::Picture* TextureCache::Get(const Sprite& sprite) {
  if (sprite.pixels) return impl_->Pixels(sprite.pixels);
  if (sprite.encoded) {
    const void* key = sprite.encoded.get();
    auto found = impl_->bytes.find(key);
    // The same address can come back for new bytes once the old ones are gone.
    if (found != impl_->bytes.end() && found->second.bytes.lock() != sprite.encoded) {
      Impl::Free(found->second.picture);
      impl_->bytes.erase(found);
      found = impl_->bytes.end();
    }
    if (found == impl_->bytes.end()) {
      ByteSlot slot;
      slot.bytes = sprite.encoded;
      std::string why;
      SDL_Surface* upload = nullptr;
      TextureCache::Picture examined = Impl::Examine(Decode(*sprite.encoded, why), nullptr, upload);
      slot.picture = impl_->Upload(examined, upload);
      if (!slot.picture.texture) {
        slot.failed = true;
        Log::Error("Picture could not be read: " + (sprite.name.empty() ? std::string("(downloaded picture)") : sprite.name) +
                   " (" + why + ")");
      }
      found = impl_->bytes.emplace(key, std::move(slot)).first;
    }
    return found->second.failed ? nullptr : &found->second.picture;
  }
  if (sprite.path.empty()) return nullptr;
  auto found = impl_->files.find(sprite.path);
  if (found != impl_->files.end()) return found->second.failed ? nullptr : &found->second.picture;
  Prepared prepared = Impl::PrepareFile(sprite.path, impl_->slices);
  if (!prepared.failure.empty()) Log::Error(prepared.failure);
  FileSlot& slot = impl_->Keep(prepared);
  return slot.failed ? nullptr : &slot.picture;
}

TextureCache::Prepared TextureCache::Prepare(const std::string& path) {
  SlicesByFolder folders;
  Prepared prepared = Impl::PrepareFile(path, folders);
  if (!prepared.failure.empty()) Log::Error(prepared.failure);
  return prepared;
}

void TextureCache::Adopt(const Prepared& prepared) {
  if (impl_->files.count(prepared.path) == 0) impl_->Keep(prepared);
}

TextureCache::Prepared::Prepared(Prepared&& other) noexcept
    : path(std::move(other.path)),
      picture(std::exchange(other.picture, {})),
      surface(std::exchange(other.surface, nullptr)),
      failure(std::move(other.failure)) {}

TextureCache::Prepared::~Prepared() {
  if (surface) SDL_FreeSurface(surface);
  if (picture.pixels) SDL_FreeSurface(picture.pixels);
}

unsigned long TextureCache::Generation() const { return impl_->nextId; }

SDL_Surface* TextureCache::LoadSurface(const std::filesystem::path& path, std::string& why) {
  ReadProblem problem;
  auto bytes = ReadWholeFile(path, kMaxPictureFileBytes, Links::Follow, &problem);
  if (bytes) return Decode(*bytes, why);
  why = Describe(problem);
  return nullptr;
}

void TextureCache::EndFrame() {
  for (auto it = impl_->pixels.begin(); it != impl_->pixels.end();) {
    if (it->second.holder.expired()) {
      Impl::Free(it->second.picture);
      it = impl_->pixels.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = impl_->bytes.begin(); it != impl_->bytes.end();) {
    if (it->second.bytes.expired()) {
      Impl::Free(it->second.picture);
      it = impl_->bytes.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vz
