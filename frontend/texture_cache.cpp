#include "frontend/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/engine/log.h"
#include "platform/storage/paths.h"
#include "platform/ui/sprite.h"

namespace vz {
namespace {

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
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

}  // namespace

struct TextureCache::Impl {
  SDL_Renderer* renderer;
  std::unordered_map<std::string, FileSlot> files;
  std::unordered_map<const void*, ByteSlot> bytes;

  // Takes the surface. A failed picture keeps an empty texture.
  TextureCache::Picture Upload(SDL_Surface* surface) {
    TextureCache::Picture picture;
    if (!surface) return picture;
    picture.texture = SDL_CreateTextureFromSurface(renderer, surface);
    picture.width = surface->w;
    picture.height = surface->h;
    SDL_FreeSurface(surface);
    if (picture.texture) {
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    }
    return picture;
  }
  static void Free(TextureCache::Picture& picture) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
    picture.texture = nullptr;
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
}

const TextureCache::Picture* TextureCache::Get(const Sprite& sprite) {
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
      const auto& data = *sprite.encoded;
      SDL_RWops* rw = data.empty() ? nullptr : SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
      slot.picture = impl_->Upload(rw ? IMG_Load_RW(rw, 1) : nullptr);
      if (!slot.picture.texture) {
        slot.failed = true;
        Log::Error("Picture could not be read: " + (sprite.name.empty() ? std::string("(downloaded picture)") : sprite.name) +
                   " (" + IMG_GetError() + ")");
      }
      found = impl_->bytes.emplace(key, std::move(slot)).first;
    }
    return found->second.failed ? nullptr : &found->second.picture;
  }
  if (sprite.path.empty()) return nullptr;
  auto found = impl_->files.find(sprite.path);
  if (found == impl_->files.end()) {
    std::filesystem::path path = sprite.path;
    if (path.is_relative()) path = Paths::AssetsDir() / path;
    FileSlot slot;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) slot.picture = impl_->Upload(IMG_Load(path.c_str()));
    if (!slot.picture.texture) {
      slot.failed = true;
      Log::Error("Picture not found: " + path.string() + " (drawn as its colour)");
    }
    slot.picture.sliced = EndsWith(sprite.path, ".sliced.png");
    found = impl_->files.emplace(sprite.path, std::move(slot)).first;
  }
  return found->second.failed ? nullptr : &found->second.picture;
}

void TextureCache::EndFrame() {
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
