/*
 * Feeds hand-built PNG and JPEG beginnings to the header reader and checks the format and size it
 * reports. The builders write just enough bytes for a size to be found, with no picture data
 * behind them. Each table row also states whether the picture may be decoded, which is a separate
 * question: a size can be read and still be refused.
 */
#include "platform/ui/picture_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The sizes are written highest byte first. The result is 16 + 8 + 5 = 29 bytes, so cutting it to
// 20 keeps the width and loses the whole height.
Bytes Png(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0});
  return b;
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// SOI, the segments given, then a frame header of the given marker and size.
Bytes Jpeg(std::uint8_t frame, int width, int height, Bytes before = {}) {
  Bytes b = {0xFF, 0xD8};
  for (std::uint8_t byte : before) b.push_back(byte);
  // Height comes before width, unlike in the parameters. The stated length of 17 counts its own
  // two bytes, but only 8 bytes are written from there on, so the reader has to take the size
  // without requiring the full segment.
  b.insert(b.end(), {0xFF, frame, 0, 17, 8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                     static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 3});
  return b;
}

TEST(PictureHeaderTest, ReadsTheSizeOfPngAndJpegWithoutDecoding) {
  // The length 16 covers everything after the two marker bytes, itself included; skipping by it
  // must land exactly on the next marker.
  const Bytes app0 = {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  const Bytes table = {0xFF, 0xDB, 0, 4, 0, 0};  // a quantisation table before the frame
  // The limits are probed from both sides: 4096 * 4096 passes and one more row does not, while
  // 16385 x 1 has few pixels and is refused for its long side. A size of 0 is read but refused.
  const struct {
    const char* what;
    Bytes bytes;
    bool read;
    PictureHeader::Format format;
    int width, height;
    bool decodable;
  } cases[] = {
      {"PNG", Png(1080, 1920), true, PictureHeader::Format::Png, 1080, 1920, true},
      {"PNG at the pixel limit", Png(4096, 4096), true, PictureHeader::Format::Png, 4096, 4096, true},
      {"PNG one row over", Png(4096, 4097), true, PictureHeader::Format::Png, 4096, 4097, false},
      {"PNG of 30000 x 30000", Png(30000, 30000), true, PictureHeader::Format::Png, 30000, 30000, false},
      {"PNG long and thin", Png(16385, 1), true, PictureHeader::Format::Png, 16385, 1, false},
      {"PNG of no pixels", Png(0, 10), true, PictureHeader::Format::Png, 0, 10, false},
      {"PNG beyond 31 bits", Png(0x80000000u, 1), false, {}, 0, 0, false},
      {"PNG cut in its header", Cut(Png(10, 10), 20), false, {}, 0, 0, false},
      {"baseline JPEG after APP0", Jpeg(0xC0, 640, 480, app0), true, PictureHeader::Format::Jpeg, 640, 480, true},
      {"progressive JPEG after a table", Jpeg(0xC2, 800, 600, table), true, PictureHeader::Format::Jpeg, 800, 600, true},
      {"JPEG with fill bytes", Jpeg(0xC1, 10, 20, {0xFF, 0xFF}), true, PictureHeader::Format::Jpeg, 10, 20, true},
      {"JPEG of 30000 x 30000", Jpeg(0xC0, 30000, 30000), true, PictureHeader::Format::Jpeg, 30000, 30000, false},
      {"JPEG of height 0", Jpeg(0xC0, 100, 0), true, PictureHeader::Format::Jpeg, 100, 0, false},
      {"JPEG whose DHT is no frame", Jpeg(0xC4, 10, 10), false, {}, 0, 0, false},
      {"JPEG whose data starts before a frame", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, false, {}, 0, 0, false},
      {"JPEG segment running past the end", {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0}, false, {}, 0, 0, false},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0}, false, {}, 0, 0, false},
      {"nothing", {}, false, {}, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto header = PictureHeader::Read(c.bytes);
    // A mismatch ends the whole test here, so later rows do not run. For rows that cannot be read,
    // the format and size columns are placeholders and are not compared.
    ASSERT_EQ(header.has_value(), c.read);
    if (header) {
      EXPECT_EQ(header->format, c.format);
      EXPECT_EQ(header->width, c.width);
      EXPECT_EQ(header->height, c.height);
    }
    // An empty refusal means the picture may be decoded; unreadable bytes must give a reason too.
    EXPECT_EQ(PictureHeader::Refusal(c.bytes).empty(), c.decodable) << PictureHeader::Refusal(c.bytes);
  }
}

}  // namespace
}  // namespace vz
