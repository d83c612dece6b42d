/*
 * Loads small scenes into a test engine, has SaveScreenshot write them as PNG files and checks
 * what lands on disk. The scene has to be loaded first, since SaveScreenshot is given only a path
 * and a string for the error. Results are read back through SDL_image, so size and colour are
 * checked on the decoded file.
 */
#include "frontend/screenshot.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/render/canvas.h"
#include "platform/ui/image.h"
#include "tests/frontend/render_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(ScreenshotTest, WritesThePortraitFrameAsPng) {
  test::TempDir dir;
  test::TestEngine engine;
  engine.Load([](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    test::Place(canvas, "header", {0, 0, 1080, 300}).AddComponent<Image>().color = Color::Bytes(255, 140, 0);
  });
  std::string path = (dir.path / "frame.png").string();
  std::string error;
  ASSERT_TRUE(SaveScreenshot(path, error)) << error;

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // The decoded file may come in another pixel layout, while the probe below reads 32-bit values.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  Uint8 r, g, b, a;
  // Canvas units halve, 540 / 1080, so the 1080 x 300 header covers 540 x 150 pixels and (270, 75)
  // is its centre. The pitch is in bytes, hence the division by 4 for a Uint32 index.
  SDL_GetRGBA(static_cast<const Uint32*>(shot->pixels)[75 * shot->pitch / 4 + 270], shot->format, &r, &g, &b, &a);
  EXPECT_TRUE(test::OffscreenTarget::Near({r, g, b, a}, {255, 140, 0, 255}));
  SDL_FreeSurface(shot);
}

TEST(ScreenshotTest, ReportsAnUnwritablePath) {
  test::TestEngine engine;
  engine.Load([](Scene& s) { s.CreateObject("Canvas"); });
  std::string error;
  EXPECT_FALSE(SaveScreenshot("/nonexistent-folder/frame.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/frame.png"), std::string::npos) << error;
}

// Screenshots often go to shared folders such as /tmp: a link standing at the path is replaced,
// not written through.
TEST(ScreenshotTest, WritesNoFileThroughALinkAtItsPath) {
  test::TempDir dir;
  test::TestEngine engine;
  engine.Load([](Scene& s) { s.CreateObject("Canvas"); });
  std::ofstream(dir.path / "victim") << "precious";
  std::filesystem::create_symlink(dir.path / "victim", dir.path / "frame.png");
  std::string error;
  ASSERT_TRUE(SaveScreenshot((dir.path / "frame.png").string(), error)) << error;
  std::ifstream victim(dir.path / "victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()), "precious");
  // symlink_status does not follow links; is_regular_file on the bare path would also pass with
  // the link still there, as its target is a regular file.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.path / "frame.png")));
  SDL_Surface* loaded = IMG_Load((dir.path / "frame.png").c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 540);
  SDL_FreeSurface(loaded);
}

}  // namespace
}  // namespace vz
