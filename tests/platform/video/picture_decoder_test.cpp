/*
 * Runs the picture decoder over small fixture files and over bytes damaged on purpose. Good files
 * go through DecodeFile and are checked for size, opacity and the colour of one pixel. Bad input
 * goes mostly through Decode as bytes in memory, built from the same good fixtures, and has to
 * give both no picture and an error text.
 */
#include "platform/video/picture_decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/pixel_picture.h"
#include "tests/platform/video/video_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using test::Argb;
using test::VideoFixture;

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PictureDecoder, DecodesPngAndJpegIntoPixels) {
  struct Case {
    const char* file;
    int width, height;
    bool opaque;
    int a, r, g, b, tolerance;
  };
  const Case cases[] = {
      {"blue.png", 6, 4, true, 255, 31, 62, 191, 0},  // as the file holds it
      {"translucent.png", 4, 4, false, 0x80, 0xFF, 0, 0, 1},
      {"green.jpg", 16, 8, true, 255, 0x20, 0xC0, 0x40, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto picture = PictureDecoder::DecodeFile(VideoFixture(c.file), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), c.width);
    EXPECT_EQ(picture->height(), c.height);
    EXPECT_EQ(picture->opaque(), c.opaque);
    EXPECT_GT(picture->revision(), 0u) << "published";
    ASSERT_EQ(picture->pixels().size(), static_cast<std::size_t>(c.width * c.height));
    // One sample stands for the whole picture. The index is half the pixel count, so the 6 x 4
    // picture is read at 24 / 2 = 12, the first pixel of its third row, not its exact centre.
    Argb p(picture->pixels()[picture->pixels().size() / 2]);
    EXPECT_NEAR(p.a, c.a, c.tolerance);
    EXPECT_TRUE(p.Near(c.r, c.g, c.b, c.tolerance)) << p.r << " " << p.g << " " << p.b;
  }
}

// A PNG's header with its size patched: the decoder refuses it before allocating the picture.
std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  // Both sizes are stored with the high byte first, the width at byte 16 and the height at byte
  // 20. For 30000, which is 0x7530, the shifts by 24, 16, 8 and 0 write 00 00 75 30.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return png;
}

TEST(PictureDecoder, RefusesWhatIsNotAPictureWeDecode) {
  test::TempDir dir;
  const std::vector<std::uint8_t> png = Bytes(VideoFixture("blue.png"));
  const std::vector<std::uint8_t> jpeg = Bytes(VideoFixture("green.jpg"));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a PNG cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + 30)},
      {"a JPEG cut short", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40)},
      {"a PNG claiming 30000 x 30000", WithSize(png, 30000, 30000)},
      {"a video", Bytes(VideoFixture("red_blue.webm"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(PictureDecoder::Decode(c.bytes, error));
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_FALSE(PictureDecoder::DecodeFile(dir.path / "none.png", error));
  EXPECT_EQ(error, "missing");
  // The directory itself exists, so this reaches a different refusal from the missing file above.
  EXPECT_FALSE(PictureDecoder::DecodeFile(dir.path, error));
  EXPECT_EQ(error, "not a regular file");
}

}  // namespace
}  // namespace vz
