#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/routine.h"
#include "platform/render/sprite.h"

namespace vz {

// A picture downloaded from a link (the news picture, a meme): checked before anything decodes
// it. Only a whole PNG or JPEG, recognised by its first bytes, whose header gives a size of at
// most kMaxSide on each side, is taken; the download itself stops at kMaxBytes. Anything else is
// a failed download, so a hostile answer costs neither a crash nor a huge allocation.
struct NetworkPicture {
  static constexpr int kMaxSide = 4096;
  static constexpr std::size_t kMaxBytes = 8u << 20;

  Sprite sprite;      // the picture, whole, with its own size
  std::string error;  // empty on success; otherwise why nothing can be shown

  // Why the bytes must not be shown, or empty when they may.
  static std::string Refusal(std::span<const std::uint8_t> bytes);
  // Downloads the link, a frame at a time, and checks what came.
  static RoutineOf<NetworkPicture> Download(std::string url);
};

}  // namespace vz
