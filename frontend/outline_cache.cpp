#include "frontend/outline_cache.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

namespace vz {
namespace {

// Drawn frames a shape may go undrawn before it is freed: ten seconds, so a long list scrolled
// end to end and back keeps its labels (the size limit below still bounds them).
constexpr long kKeepFrames = 600;
// Beyond this many bytes of shapes the longest undrawn go first.
constexpr std::size_t kMaxBytes = 24u << 20;
// A shape larger than this each way is not worth a texture of its own.
constexpr int kMaxSide = 2048;

struct Slot {
  OutlineCache::Shape shape;
  long lastUsed = 0;
  std::size_t bytes = 0;
};

// SDL blends onto a transparent surface as onto any other: the colour it leaves is the colour
// times the coverage. The texture is blended as straight colour and alpha, so divide it out.
void Unpremultiply(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint32 p = row[x];
      Uint32 a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto channel = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (channel((p >> 16) & 255) << 16) | (channel((p >> 8) & 255) << 8) | channel(p & 255);
    }
  }
}

// The opaque rectangle of one colour around the centre, grown from the centre row and column:
// what a frame can fill instead of blending.
void FindInner(SDL_Surface* surface, OutlineCache::Shape& shape) {
  auto at = [surface](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
  };
  int cx = surface->w / 2, cy = surface->h / 2;
  Uint32 centre = at(cx, cy);
  if ((centre >> 24) != 255) return;
  auto same = [&](int x, int y) { return at(x, y) == centre; };
  int left = cx, right = cx, top = cy, bottom = cy;  // inclusive
  while (left > 0 && same(left - 1, cy)) --left;
  while (right + 1 < surface->w && same(right + 1, cy)) ++right;
  auto rowSame = [&](int y) {
    for (int x = left; x <= right; ++x)
      if (!same(x, y)) return false;
    return true;
  };
  while (top > 0 && rowSame(top - 1)) --top;
  while (bottom + 1 < surface->h && rowSame(bottom + 1)) ++bottom;
  // Worth a fill of its own only when it is most of the shape (a button's face, not a letter's).
  if (4 * (right - left + 1) * (bottom - top + 1) < surface->w * surface->h) return;
  shape.innerX = left;
  shape.innerY = top;
  shape.innerWidth = right - left + 1;
  shape.innerHeight = bottom - top + 1;
  shape.innerColor = centre & 0xFFFFFFu;
}

}  // namespace

struct OutlineCache::Impl {
  SDL_Renderer* renderer;
  std::unordered_map<std::string, Slot> slots;
  std::size_t bytes = 0;
  long frame = 0;

  // Before the slot goes.
  void Free(const Slot& slot) {
    if (slot.shape.texture) SDL_DestroyTexture(slot.shape.texture);
    bytes -= slot.bytes;
  }

  void MakeRoom(std::size_t wanted) {
    while (bytes + wanted > kMaxBytes && !slots.empty()) {
      auto oldest = slots.begin();
      for (auto it = slots.begin(); it != slots.end(); ++it)
        if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
      Free(oldest->second);
      slots.erase(oldest);
    }
  }

  Slot Make(const Recipe& recipe) {
    Slot slot;
    slot.lastUsed = frame;
    const int width = recipe.width, height = recipe.height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return slot;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return slot;
    if (SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface)) {
      recipe.paint(painter);
      SDL_RenderFlush(painter);
      SDL_DestroyRenderer(painter);
      Unpremultiply(surface);
      FindInner(surface, slot.shape);
      slot.shape.texture = SDL_CreateTextureFromSurface(renderer, surface);
      if (slot.shape.texture) {
        SDL_SetTextureBlendMode(slot.shape.texture, SDL_BLENDMODE_BLEND);
        slot.shape.width = width;
        slot.shape.height = height;
        slot.bytes = static_cast<std::size_t>(width) * height * 4;
      }
    }
    SDL_FreeSurface(surface);
    return slot;
  }
};

OutlineCache::OutlineCache(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) { impl_->renderer = renderer; }

OutlineCache::~OutlineCache() {
  for (auto& [key, slot] : impl_->slots) impl_->Free(slot);
}

const OutlineCache::Shape& OutlineCache::Get(const std::string& key, const std::function<Recipe()>& recipe) {
  auto found = impl_->slots.find(key);
  if (found != impl_->slots.end()) {
    found->second.lastUsed = impl_->frame;
    return found->second.shape;
  }
  Recipe made = recipe();
  impl_->MakeRoom(static_cast<std::size_t>(std::max(made.width, 0)) * std::max(made.height, 0) * 4);
  Slot slot = impl_->Make(made);
  impl_->bytes += slot.bytes;
  return impl_->slots.emplace(key, slot).first->second.shape;
}

void OutlineCache::EndFrame() {
  Impl& d = *impl_;
  if (++d.frame % 15 != 0) return;
  std::erase_if(d.slots, [&d](auto& entry) {
    bool unused = d.frame - entry.second.lastUsed > kKeepFrames;
    if (unused) d.Free(entry.second);
    return unused;
  });
}

std::size_t OutlineCache::Size() const { return impl_->slots.size(); }

}  // namespace vz
