#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

class PixelPicture;

// A picture for an image: a file the renderer loads (a path relative to the assets folder, or
// absolute), encoded picture bytes already in memory (a downloaded meme), or pixels that the app
// fills itself and may change (a video frame).
struct Sprite {
  std::string path;
  std::shared_ptr<const std::vector<std::uint8_t>> encoded;
  std::shared_ptr<const PixelPicture> pixels;
  // A name for logs and automation dumps: the file name without extension, or what the maker gave.
  std::string name;

  static Sprite FromFile(std::string path);
  static Sprite FromBytes(std::vector<std::uint8_t> bytes, std::string name);
  static Sprite FromPixels(std::shared_ptr<const PixelPicture> pixels, std::string name);

  bool Empty() const { return path.empty() && !encoded && !pixels; }
  // The same picture: the same file, bytes object or pixel holder (the renderer caches by each).
  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.path == b.path && a.encoded == b.encoded && a.pixels == b.pixels;
  }
};

}  // namespace vz
