/*
 * Keeps one SDL texture per piece of text, face and pixel size. Get looks a piece up and, on a
 * miss, has FontLibrary render it and Keep store it; Adopt stores a surface rendered beforehand
 * through the same Keep. New slots and hits in Get are stamped with the frame counter that
 * EndFrame advances and later compares, so EndFrame has to run once per frame for ageing to work.
 */
#include "frontend/text_texture_cache.h"

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "frontend/font_library.h"
#include "platform/engine/log.h"

namespace vz {
namespace {

// Frames a piece may go undrawn before its texture is freed: long enough for a panel that slides
// out and back, short enough that a ticking score does not pile up textures.
constexpr long kKeepFrames = 120;

struct Key {
  int face;
  int size;
  std::string text;
  friend bool operator==(const Key&, const Key&) = default;
};
struct KeyView {
  int face;
  int size;
  std::string_view text;
};
// Key and KeyView hash through the same function, so a lookup by view finds the stored key without
// building a std::string first.
struct KeyHash {
  using is_transparent = void;
  std::size_t Hash(int face, int size, std::string_view text) const {
    return std::hash<std::string_view>{}(text) ^ (static_cast<std::size_t>(face) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<std::size_t>(size) << 20);
  }
  std::size_t operator()(const Key& k) const { return Hash(k.face, k.size, k.text); }
  std::size_t operator()(const KeyView& k) const { return Hash(k.face, k.size, k.text); }
};
struct KeyEqual {
  using is_transparent = void;
  bool operator()(const Key& a, const Key& b) const { return a == b; }
  bool operator()(const KeyView& a, const Key& b) const {
    return a.face == b.face && a.size == b.size && a.text == b.text;
  }
  bool operator()(const Key& a, const KeyView& b) const { return (*this)(b, a); }
};

struct Slot {
  TextTextureCache::Entry entry;
  long lastUsed = 0;
};

}  // namespace

struct TextTextureCache::Impl {
  SDL_Renderer* renderer;
  FontLibrary* fonts;
  std::unordered_map<Key, Slot, KeyHash, KeyEqual> slots;
  long frame = 0;
  bool loggedFailure = false;

  // Makes the texture of a rendered piece (taking the surface; none: a blank piece).
  const TextTextureCache::Entry& Keep(int face, int pixelSize, std::string_view piece, SDL_Surface* surface) {
    Slot slot;
    slot.lastUsed = frame;
    // A null surface still gets a slot, so a blank piece is not rendered again while it stays in
    // use.
    if (surface) {
      slot.entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
      slot.entry.width = surface->w;
      slot.entry.height = surface->h;
      SDL_FreeSurface(surface);
      if (slot.entry.texture) {
        SDL_SetTextureBlendMode(slot.entry.texture, SDL_BLENDMODE_BLEND);
      } else if (!loggedFailure) {
        loggedFailure = true;
        Log::Error(std::string("A label could not be drawn: ") + SDL_GetError());
      }
    }
    // Callers have checked that the key is absent: emplace would keep an existing slot and the new
    // texture would leak. The returned reference survives rehashing, but not the erasing of its
    // slot in EndFrame.
    return slots.emplace(Key{face, pixelSize, std::string(piece)}, slot).first->second.entry;
  }

  // Before the slot goes.
  static void Free(const Slot& slot) {
    if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
  }
};

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts) : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  impl_->fonts = &fonts;
}

TextTextureCache::~TextTextureCache() {
  // The renderer must still exist here, because destroying it destroys its textures too.
  for (auto& [key, slot] : impl_->slots) impl_->Free(slot);
}

const TextTextureCache::Entry& TextTextureCache::Get(int face, int pixelSize, std::string_view piece) {
  auto found = impl_->slots.find(KeyView{face, pixelSize, piece});
  if (found != impl_->slots.end()) {
    found->second.lastUsed = impl_->frame;
    return found->second.entry;
  }
  return impl_->Keep(face, pixelSize, piece, impl_->fonts->RenderWhite(face, pixelSize, piece));
}

void TextTextureCache::Adopt(int face, int pixelSize, std::string_view piece, SDL_Surface* white) {
  if (impl_->slots.find(KeyView{face, pixelSize, piece}) != impl_->slots.end()) {
    // The surface belongs to the cache from the call on, so it is freed even when not needed.
    if (white) SDL_FreeSurface(white);
    return;
  }
  impl_->Keep(face, pixelSize, piece, white);
}

void TextTextureCache::EndFrame() {
  Impl& d = *impl_;
  // Sweeps on every 30th frame: a piece last used at frame 5 survives frame 120 (115 frames
  // unused) and goes at frame 150 (145).
  if (++d.frame % 30 != 0) return;
  std::erase_if(d.slots, [&d](auto& entry) {
    bool unused = d.frame - entry.second.lastUsed > kKeepFrames;
    if (unused) d.Free(entry.second);
    return unused;
  });
}

std::size_t TextTextureCache::Size() const { return impl_->slots.size(); }

}  // namespace vz
