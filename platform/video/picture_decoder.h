#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace vz {

class PixelPicture;

// Decodes a PNG or JPEG into pixels the app holds itself, so that whoever shows it knows at once
// whether it can be shown (a question drops a picture that does not decode). The format is taken
// from the picture's first bytes, never guessed; pictures beyond 4096 x 4096 pixels and files over
// 32 MiB are refused before decoding.
class PictureDecoder {
 public:
  static constexpr std::size_t kMaxFileBytes = 32u << 20;

  // Null, with `error` set, when the bytes are not a picture we decode.
  static std::shared_ptr<PixelPicture> Decode(std::span<const std::uint8_t> bytes, std::string& error);
  // The same from a regular file.
  static std::shared_ptr<PixelPicture> DecodeFile(const std::filesystem::path& path, std::string& error);
};

}  // namespace vz
