/*
 * Folds the items from DrawList::Collect, in the order they come, into one 64-bit value.
 * FrameSignature starts a new Hasher on each call, so nothing carries over between frames, and the
 * same items in another order hash differently.
 */
#include "frontend/frame_signature.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

// FNV-1a over raw bytes: cheap, and collisions only cost one skipped redraw of a changed frame
// in 2^64.
struct Hasher {
  std::uint64_t value = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  // The length goes in first so that neighbouring strings keep their borders: "ab" then "c"
  // differs from "a" then "bc".
  void Add(std::string_view s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};

}  // namespace

std::uint64_t FrameSignature() {
  Hasher h;
  for (const DrawItem& item : DrawList::Collect()) {
    h.Add(item.object);
    h.Add(item.rect);
    h.Add(item.color);
    h.Add(item.rotation);
    h.Add(item.clip.has_value());
    if (item.clip) h.Add(*item.clip);
    h.Add(item.outline != nullptr);
    if (item.image) {
      h.Add(std::string_view(item.image->sprite.path));
      // This hashes the buffer's address, not its bytes, so the same picture in another buffer
      // changes the value.
      h.Add(item.image->sprite.encoded.get());
      h.Add(item.image->preserveAspect);
    }
    if (item.text) {
      h.Add(std::string_view(item.text->text));
      h.Add(item.text->fontSize);
      h.Add(item.text->alignment);
      h.Add(item.text->fontStyle);
    }
  }
  return h.value;
}

}  // namespace vz
