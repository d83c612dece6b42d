/*
 * Keeps the pixel storage at exactly width times height, with negative sizes taken as zero; Swap
 * and Assign publish on their own, Prepare leaves that to its caller.
 */
#include "platform/render/pixel_picture.h"

#include <algorithm>

namespace vz {

std::span<std::uint32_t> PixelPicture::Prepare(int width, int height, bool opaque) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  opaque_ = opaque;
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  return pixels_;
}

void PixelPicture::Swap(int width, int height, std::vector<std::uint32_t>& pixels, bool opaque) {
  pixels_.swap(pixels);
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  opaque_ = opaque;
  // A buffer of another length is cut or filled up with zeros.
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  Publish();
}

void PixelPicture::Assign(int width, int height, std::span<const std::uint32_t> pixels, bool opaque) {
  std::span<std::uint32_t> room = Prepare(width, height, opaque);
  std::copy_n(pixels.begin(), std::min(room.size(), pixels.size()), room.begin());
  // Prepare may have kept old pixels here, so the rest is cleared.
  if (pixels.size() < room.size()) std::fill(room.begin() + static_cast<std::ptrdiff_t>(pixels.size()), room.end(), 0u);
  Publish();
}

}  // namespace vz
