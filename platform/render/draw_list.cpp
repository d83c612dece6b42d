/*
 * Collects a frame's drawing commands in order and hashes them, so that two frames can be compared
 * by number instead of by content. Each command gets its own signature, kept in step with the
 * commands, and the signature of the whole list is a hash over those. Commands are only appended
 * until Clear, which is why signatures already worked out stay valid.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/render/pixel_picture.h"
#include "platform/render/sprite.h"

namespace vz {
namespace {

// FNV-1a over eight bytes at a time, with a shift that folds the high bits back: cheap, and a
// collision only costs one skipped redraw.
struct Hasher {
  std::uint64_t value = 1469598103934665603ull;
  void Mix(std::uint64_t word) {
    value = (value ^ word) * 1099511628211ull;
    // Multiplying carries a change only upwards, so without this fold the low bits would never
    // feel the high bits of a word.
    value ^= value >> 29;
  }
  void Bytes(const void* data, std::size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    for (; size > 0; ++p, --size) Mix(*p);
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);  // NOLINT(bugprone-sizeof-expression): a pointer's value is the identity hashed
  }
  void Add(std::string_view s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  // Taken field by field: the bool at the end leaves padding in the struct, and those bytes may
  // differ between equal outlines.
  void Add(const DrawOutline& outline) {
    Add(outline.color);
    Add(outline.distance);
    Add(outline.followsAlpha);
  }
  // Hashes what the sprite shows, not where it lies, so a null and an empty sprite count the same
  // and a copy of a sprite keeps the signature.
  void Add(const Sprite* sprite) {
    bool picture = sprite && !sprite->Empty();
    Add(picture);
    if (!picture) return;
    Add(std::string_view(sprite->path));
    Add(sprite->encoded.get());
    // A holder that the app writes into draws a new picture with each revision.
    Add(sprite->pixels.get());
    if (sprite->pixels) Add(sprite->pixels->revision());
  }
};

}  // namespace

void DrawList::Clear() {
  commands_.clear();
  signatures_.clear();
  // A fresh list draws on the whole canvas, so a first SetClip without an area adds no command.
  clip_.reset();
}

void DrawList::SetClip(const std::optional<Rect>& area) {
  if (area == clip_) return;
  clip_ = area;
  commands_.emplace_back(DrawClip{area});
}

void DrawList::Add(DrawQuad quad) { commands_.emplace_back(std::move(quad)); }
void DrawList::Add(DrawText text) { commands_.emplace_back(std::move(text)); }
void DrawList::Add(DrawMesh mesh) { commands_.emplace_back(std::move(mesh)); }

// An alpha of 0.001 gives 0.255 and rounds to 0; 0.002 gives 0.51 and rounds to 1.
bool DrawList::Visible(const Color& color) { return std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255) != 0; }

std::uint64_t DrawList::Signature() const {
  Hasher h;
  for (std::uint64_t command : CommandSignatures()) h.Add(command);
  return h.value;
}

const std::vector<std::uint64_t>& DrawList::CommandSignatures() const {
  // Starts where the last call stopped: with ten signatures kept and twelve commands, only the
  // last two are hashed.
  for (std::size_t i = signatures_.size(); i < commands_.size(); ++i) signatures_.push_back(Signature(commands_[i]));
  return signatures_;
}

std::uint64_t DrawList::Signature(const DrawCommand& command) {
  Hasher h;
  h.Add(command.index());
  if (auto* clip = std::get_if<DrawClip>(&command)) {
    h.Add(clip->area.has_value());
    if (clip->area) h.Add(*clip->area);
  } else if (auto* quad = std::get_if<DrawQuad>(&command)) {
    h.Add(quad->rect);
    h.Add(quad->color);
    h.Add(quad->sprite);
    h.Add(quad->fitAspect);
    h.Add(quad->sliceScale);
    h.Add(quad->rotation);
    h.Add(quad->pivot);
    h.Add(quad->outline);
  } else if (auto* text = std::get_if<DrawText>(&command)) {
    h.Add(text->runs.size());
    for (const DrawTextRun& run : text->runs) {
      h.Add(std::string_view(run.text));
      h.Add(run.origin);
      h.Add(run.color);
    }
    h.Add(std::string_view(text->font));
    h.Add(text->style);
    h.Add(text->fontSize);
    h.Add(text->scale);
    h.Add(text->rotation);
    h.Add(text->pivot);
    h.Add(text->outline);
  } else if (auto* mesh = std::get_if<DrawMesh>(&command)) {
    h.Add(mesh->texture);
    for (const MeshVertex& v : mesh->vertices) {
      h.Add(v.position);
      h.Add(v.depth);
      h.Add(v.color);
      h.Add(v.uv);
    }
  }
  return h.value;
}

}  // namespace vz
