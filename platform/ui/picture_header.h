#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vz {

// What a picture's header says about it, read without decoding: its format and size. Decoding
// takes width x height x 4 bytes whatever the file's own size, so a picture (local or downloaded)
// is decoded only when its header names a format we decode and a size within the limits; a header
// claiming 30000 x 30000 would otherwise take 3.5 GB.
class PictureHeader {
 public:
  enum class Format { Png, Jpeg };
  static constexpr std::int64_t kMaxPixels = 4096 * 4096;  // 64 MB decoded
  static constexpr int kMaxSide = 16384;                   // beyond what a texture may be

  Format format = Format::Png;
  int width = 0, height = 0;

  // The header of a PNG (its IHDR) or a JPEG (its first frame header), or nothing for anything
  // else, a cut header included.
  static std::optional<PictureHeader> Read(std::span<const std::uint8_t> bytes);
  // Why the picture must not be decoded, or empty when it may be.
  static std::string Refusal(std::span<const std::uint8_t> bytes);
  // The type name SDL_image's typed loaders take: "PNG", "JPG".
  const char* TypeName() const { return format == Format::Png ? "PNG" : "JPG"; }
};

}  // namespace vz
