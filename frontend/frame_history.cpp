#include "frontend/frame_history.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"

namespace vz {
namespace {

// Frames the kept output may go unused (an idle window draws nothing).
constexpr long kKeepBackdropFrames = 120;
// Beyond this share of the output a frame is drawn whole.
constexpr double kMostDamage = 0.4;

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Pictures stretched into their place sample their picture by the part they draw, so one that a
// frame would cut at the edge of what it redraws is redrawn whole; fills, texts and outlined
// shapes (copied pixel for pixel) come out the same however they are cut.
bool CutChangesIt(const DrawCommand& command) {
  auto* quad = std::get_if<DrawQuad>(&command);
  return quad && quad->sprite && !quad->sprite->Empty();
}

}  // namespace

struct FrameHistory::Impl {
  SDL_Renderer* renderer;
  Uint32 format;

  // This frame.
  const DrawList* list = nullptr;
  int width = 0, height = 0;
  unsigned long pictures = 0;
  std::vector<std::uint64_t> signatures;
  std::vector<SDL_Rect> bounds;
  std::optional<SDL_Rect> damage;
  std::size_t keepAt = 0;  // where to keep the output, 0: nowhere

  // The last frame.
  std::vector<std::uint64_t> lastSignatures;
  std::vector<SDL_Rect> lastBounds;
  std::vector<bool> lastIsClip;
  int lastWidth = 0, lastHeight = 0;
  unsigned long lastPictures = 0;

  // The output as it stood after the first commands of an earlier list.
  struct Backdrop {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::vector<std::uint64_t> signatures;  // of the commands it holds
    std::optional<Rect> clip;              // the list's clip after them
    unsigned long pictures = 0;            // the pictures' generation it was drawn with
    long lastUsed = 0;
  } backdrop;
  long frame = 0;

  void FreeBackdrop() {
    if (backdrop.texture) SDL_DestroyTexture(backdrop.texture);
    backdrop = Backdrop{};
  }

  bool TooMuch(const SDL_Rect& r) const { return static_cast<double>(r.w) * r.h > kMostDamage * width * height; }

  // What changed since the last frame, as one rectangle, when only that need be redrawn.
  std::optional<SDL_Rect> Damage(const Geometry& geometry) {
    const auto& commands = list->commands();
    const std::size_t n = commands.size(), last = lastSignatures.size();
    bounds.assign(n, SDL_Rect{});
    bool comparable = width == lastWidth && height == lastHeight && pictures == lastPictures && last > 0;
    std::size_t prefix = 0, suffix = 0;
    if (comparable) {
      while (prefix < n && prefix < last && signatures[prefix] == lastSignatures[prefix]) ++prefix;
      while (suffix < n - prefix && suffix < last - prefix && signatures[n - 1 - suffix] == lastSignatures[last - 1 - suffix])
        ++suffix;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i < prefix) bounds[i] = lastBounds[i];
      else if (i >= n - suffix) bounds[i] = lastBounds[i - n + last];
      else bounds[i] = geometry.bounds(i);
    }
    if (!comparable || (prefix == n && n == last)) return std::nullopt;
    SDL_Rect changed{};
    for (std::size_t i = prefix; i < last - suffix; ++i) {
      if (lastIsClip[i]) return std::nullopt;  // what follows a changed clip is clipped anew
      changed = Union(changed, lastBounds[i]);
    }
    for (std::size_t i = prefix; i < n - suffix; ++i) {
      if (std::holds_alternative<DrawClip>(commands[i])) return std::nullopt;
      changed = Union(changed, bounds[i]);
    }
    const SDL_Rect output{0, 0, width, height};
    if (!SDL_IntersectRect(&changed, &output, &changed)) return SDL_Rect{0, 0, 0, 0};
    for (bool grew = true; grew && !TooMuch(changed);) {
      grew = false;
      SDL_Rect clip = geometry.clipOf(std::nullopt);
      for (std::size_t i = 0; i < n; ++i) {
        if (auto* c = std::get_if<DrawClip>(&commands[i])) {
          clip = geometry.clipOf(c->area);
          continue;
        }
        SDL_Rect seen;
        if (!CutChangesIt(commands[i]) || !SDL_IntersectRect(&bounds[i], &clip, &seen) || !SDL_HasIntersection(&seen, &changed))
          continue;
        SDL_Rect both = Union(changed, seen);
        if (!SDL_RectEquals(&both, &changed)) {
          changed = both;
          grew = true;
        }
      }
    }
    if (TooMuch(changed)) return std::nullopt;
    return changed;
  }

  // Where to keep a new backdrop: after the first commands that are as they were last frame,
  // when they are not the ones kept already and cost more to draw than a copy of the output.
  std::size_t WorthKeeping(std::size_t restored) const {
    std::size_t same = 0;
    while (same < signatures.size() && same < lastSignatures.size() && signatures[same] == lastSignatures[same]) ++same;
    if (same <= restored) return 0;
    double covered = 0;
    for (std::size_t i = 0; i < same; ++i)
      if (std::holds_alternative<DrawQuad>(list->commands()[i])) covered += static_cast<double>(bounds[i].w) * bounds[i].h;
    return covered >= 2.0 * width * height ? same : 0;
  }

  void Keep(std::size_t count) {
    if (backdrop.texture && (backdrop.width != width || backdrop.height != height)) FreeBackdrop();
    if (!backdrop.texture) {
      backdrop.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
      if (!backdrop.texture) return;
      backdrop.width = width;
      backdrop.height = height;
    }
    void* pixels = nullptr;
    int pitch = 0;
    bool read = false;
    if (SDL_LockTexture(backdrop.texture, nullptr, &pixels, &pitch) == 0) {
      read = SDL_RenderReadPixels(renderer, nullptr, format, pixels, pitch) == 0;
      SDL_UnlockTexture(backdrop.texture);
    }
    if (!read) {
      FreeBackdrop();
      return;
    }
    backdrop.signatures.assign(signatures.begin(), signatures.begin() + static_cast<std::ptrdiff_t>(count));
    backdrop.clip.reset();
    for (std::size_t i = 0; i < count; ++i)
      if (auto* c = std::get_if<DrawClip>(&list->commands()[i])) backdrop.clip = c->area;
    backdrop.pictures = pictures;
    backdrop.lastUsed = frame;
  }
};

FrameHistory::FrameHistory(SDL_Renderer* renderer, std::uint32_t pixelFormat) : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  impl_->format = pixelFormat;
}

FrameHistory::~FrameHistory() { impl_->FreeBackdrop(); }

std::optional<SDL_Rect> FrameHistory::Begin(const DrawList& list, int width, int height, unsigned long pictures,
                                            const Geometry& geometry) {
  Impl& d = *impl_;
  d.list = &list;
  d.width = width;
  d.height = height;
  d.pictures = pictures;
  d.keepAt = 0;
  d.signatures = list.CommandSignatures();
  d.damage = d.Damage(geometry);
  if (d.damage) SDL_RenderSetClipRect(d.renderer, &*d.damage);
  return d.damage;
}

std::size_t FrameHistory::Restore(std::optional<Rect>& clip) {
  Impl& d = *impl_;
  const auto& kept = d.backdrop.signatures;
  std::size_t restored = 0;
  if (d.backdrop.texture && d.backdrop.width == d.width && d.backdrop.height == d.height &&
      d.backdrop.pictures == d.pictures && !kept.empty() && kept.size() <= d.signatures.size() &&
      std::equal(kept.begin(), kept.end(), d.signatures.begin())) {
    SDL_SetTextureBlendMode(d.backdrop.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(d.renderer, d.backdrop.texture, nullptr, nullptr);
    d.backdrop.lastUsed = d.frame;
    clip = d.backdrop.clip;
    restored = kept.size();
  }
  // A frame redrawn in part holds more than its first commands: no copy is kept from it.
  if (!d.damage) d.keepAt = d.WorthKeeping(restored);
  return restored;
}

void FrameHistory::BeforeCommand(std::size_t index) {
  if (index > 0 && index == impl_->keepAt) impl_->Keep(index);
}

bool FrameHistory::Touches(std::size_t index) const {
  return !impl_->damage || SDL_HasIntersection(&impl_->bounds[index], &*impl_->damage);
}

void FrameHistory::End(unsigned long pictures) {
  Impl& d = *impl_;
  d.lastSignatures.swap(d.signatures);
  d.lastBounds.swap(d.bounds);
  const auto& commands = d.list->commands();
  d.lastIsClip.resize(commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) d.lastIsClip[i] = std::holds_alternative<DrawClip>(commands[i]);
  d.lastWidth = d.width;
  d.lastHeight = d.height;
  d.lastPictures = pictures;
  d.list = nullptr;
  ++d.frame;
  if (d.backdrop.texture && d.frame - d.backdrop.lastUsed > kKeepBackdropFrames) d.FreeBackdrop();
}

}  // namespace vz
