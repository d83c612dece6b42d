#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

// A picture for an image: a file the renderer loads (a path relative to the assets folder, or
// absolute), or encoded picture bytes already in memory (a downloaded meme). No pixels live here.
struct Sprite {
  std::string path;
  std::shared_ptr<const std::vector<std::uint8_t>> encoded;
  // A name for logs and automation dumps: the file name without extension, or what the maker gave.
  std::string name;

  static Sprite FromFile(std::string path);
  static Sprite FromBytes(std::vector<std::uint8_t> bytes, std::string name);

  bool Empty() const { return path.empty() && !encoded; }
  // The same picture: the same file, or the same bytes object (the renderer caches by either).
  friend bool operator==(const Sprite& a, const Sprite& b) { return a.path == b.path && a.encoded == b.encoded; }
};

}  // namespace vz
