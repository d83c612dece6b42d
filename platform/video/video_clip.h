#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vz {

// A video a player can play: its name (for logs) and its file. Nothing is read until it plays.
struct VideoClip {
  std::string name;
  std::filesystem::path path;

  // Named after the file, without its extension.
  static std::shared_ptr<const VideoClip> FromFile(std::filesystem::path path) {
    auto clip = std::make_shared<VideoClip>();
    clip->name = path.stem().string();
    clip->path = std::move(path);
    return clip;
  }
};

}  // namespace vz
