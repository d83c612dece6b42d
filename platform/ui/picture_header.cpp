/*
 * Reads a picture's format and size from its leading bytes without decoding any pixels. Read tries
 * PNG first and then JPEG, and gives nothing when neither fits. Refusal builds on Read, checks the
 * size against the limits and returns the reason as text, or an empty string when the picture
 * passes.
 */
#include "platform/ui/picture_header.h"

#include <algorithm>
#include <array>

namespace vz {
namespace {

// Does no bounds check, so callers test the length first. Bytes 04 38 give 4 * 256 + 56 = 1080.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
  return value;
}

std::optional<PictureHeader> PngHeader(std::span<const std::uint8_t> bytes) {
  // The signature, then the IHDR chunk first: length 13, "IHDR", width, height.
  static constexpr std::array<std::uint8_t, 16> kStart = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // 24 bytes cover the 16 fixed ones and two 4-byte sizes.
  if (bytes.size() < 24 || !std::equal(kStart.begin(), kStart.end(), bytes.begin())) return std::nullopt;
  const std::uint32_t width = BigEndian(bytes, 16, 4), height = BigEndian(bytes, 20, 4);
  // Larger values would not fit the int fields; zero passes here and is left to Refusal.
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
  return PictureHeader{PictureHeader::Format::Png, static_cast<int>(width), static_cast<int>(height)};
}

// Walks the markers up to the first frame header (SOF0 to SOF15 but DHT, JPG and DAC), which
// holds the size the decoder will use.
std::optional<PictureHeader> JpegHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 1 < bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    at += 2;
    if (marker == 0xFF) {  // fill byte before a marker
      // Steps back so the second FF can itself begin the marker: in FF FF C0, the next turn reads
      // FF C0.
      --at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no segment follows
    if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) return std::nullopt;  // no frame before the data
    const std::uint32_t length = BigEndian(bytes, at, 2);
    // The length counts its own two bytes, so a smaller one is malformed.
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Seven bytes hold the length (2), precision (1), height (2) and width (2); height comes
      // first, hence offsets 3 and 5.
      if (length < 7 || at + 7 > bytes.size()) return std::nullopt;
      return PictureHeader{PictureHeader::Format::Jpeg, static_cast<int>(BigEndian(bytes, at + 5, 2)),
                           static_cast<int>(BigEndian(bytes, at + 3, 2))};
    }
    // Lands on the next marker, as `at` still points at the length field; a jump past the end
    // finishes the loop with no result.
    at += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> PictureHeader::Read(std::span<const std::uint8_t> bytes) {
  if (auto png = PngHeader(bytes)) return png;
  return JpegHeader(bytes);
}

std::string PictureHeader::Refusal(std::span<const std::uint8_t> bytes) {
  auto header = Read(bytes);
  if (!header) return "not a PNG or JPEG picture";
  const std::string size = std::to_string(header->width) + " x " + std::to_string(header->height);
  if (header->width <= 0 || header->height <= 0) return "an empty size, " + size;
  // The product is taken in 64 bits, because 50000 x 50000 already overflows a 32-bit int.
  if (header->width > kMaxSide || header->height > kMaxSide ||
      static_cast<std::int64_t>(header->width) * header->height > kMaxPixels)
    return "too large to decode, " + size + " pixels";
  return {};
}

}  // namespace vz
