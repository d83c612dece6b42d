#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vz {

// Pixels the app makes itself (a video's current frame, a picture decoded in code), shown through
// a Sprite. Whoever fills it writes on the main thread between frames; the renderer uploads the
// pixels again whenever the revision has moved, so a player keeps writing into the same holder.
class PixelPicture {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  // Rows of 32-bit ARGB (alpha in the top byte), width() * height() of them, top row first.
  std::span<const std::uint32_t> pixels() const { return pixels_; }
  // Changes with every Publish, so a frame that shows new pixels does not look like the last one.
  std::uint64_t revision() const { return revision_; }
  // No pixel lets the background through (a video frame): the renderer may copy instead of blend.
  bool opaque() const { return opaque_; }

  // Room for a picture of this size, to write into before Publish; its old pixels stay readable
  // only when the size is unchanged.
  std::span<std::uint32_t> Prepare(int width, int height, bool opaque);
  void Publish() { ++revision_; }
  // Takes `pixels` (width * height of them) as the new picture and Publishes; `pixels` gets the old
  // storage back, so a player can reuse its frame buffers without copying.
  void Swap(int width, int height, std::vector<std::uint32_t>& pixels, bool opaque);
  // Prepare, copy and Publish in one.
  void Assign(int width, int height, std::span<const std::uint32_t> pixels, bool opaque);

 private:
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
  std::uint64_t revision_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace vz
