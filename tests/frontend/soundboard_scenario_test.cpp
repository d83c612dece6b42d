#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <set>
#include <sstream>

#include "frontend/main_entry.h"
#include "scenes/main_scene_style.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

struct Pixel {
  int r, g, b;
};

// `rgb` is an RGB24 surface.
Pixel PixelAt(SDL_Surface* rgb, int x, int y) {
  auto* px = static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
  return {px[0], px[1], px[2]};
}

// Writes `script` to `name` in `dir` and plays it headless on that folder's data and cache.
void RunScript(const test::TempDir& dir, const std::string& name, const std::string& script) {
  auto file = dir.path / name;
  std::ofstream(file) << script;
  std::istringstream stdinText;
  std::ostringstream out, err;
  int status = RunMain({"--headless", "--script", file.string(), "--data-dir", (dir.path / "data").string(),
                        "--cache-dir", (dir.path / "cache").string(), "--seed", "7", "--date", "2026-03-14T12:00"},
                       stdinText, out, err);
  EXPECT_EQ(status, 0) << err.str();
}

// Plays scripts/NAME with its "{screenshot}" taken into `dir`, and gives that frame as RGB24
// (null when the run saved none).
SDL_Surface* ScreenshotOfScript(const test::TempDir& dir, const std::string& name) {
  std::ifstream in(std::string(VZ_TEST_DIR) + "/scripts/" + name);
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  const auto shot = dir.path / "screenshot.png";
  script.replace(script.find("{screenshot}"), 12, shot.string());
  RunScript(dir, name, script);
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  return frame;
}

TEST(SoundboardScenario, StartScreenToEveryCategoryAndBack) {
  test::TempDir dir;
  SDL_Surface* frame = ScreenshotOfScript(dir, "soundboard_tour.txt");
  ASSERT_NE(frame, nullptr) << IMG_GetError();
  EXPECT_EQ(frame->w, 540);
  EXPECT_EQ(frame->h, 960);
  // The header bar has taken the catchphrases colour after its transition.
  Pixel header = PixelAt(frame, 270, 20);
  const Color catchphrases = style::kCatchphrases.header;
  EXPECT_NEAR(header.r, catchphrases.r * 255, 12);
  EXPECT_NEAR(header.g, catchphrases.g * 255, 12);
  EXPECT_NEAR(header.b, catchphrases.b * 255, 12);
  // Not blank: the list below the header shows buttons and labels in many colours.
  std::set<int> colours;
  for (int y = 150; y < 900; y += 15)
    for (int x = 10; x < 530; x += 15) {
      Pixel p = PixelAt(frame, x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 20u);
  SDL_FreeSurface(frame);
}

// Search, the focus ring, the help and stop all by keyboard alone (scripts/desktop_keys.txt); the
// last frame is the main menu as it was before any of it.
TEST(SoundboardScenario, TheSoundboardByKeyboardAlone) {
  test::TempDir dir;
  SDL_Surface* frame = ScreenshotOfScript(dir, "desktop_keys.txt");
  ASSERT_NE(frame, nullptr) << IMG_GetError();
  // The header in the main menu's colour again, with no sheet's shade over it.
  Pixel header = PixelAt(frame, 270, 20);
  const Color main = style::kMainMenu.header;
  EXPECT_NEAR(header.r, main.r * 255, 12);
  EXPECT_NEAR(header.g, main.g * 255, 12);
  EXPECT_NEAR(header.b, main.b * 255, 12);
  SDL_FreeSurface(frame);
}

// The sound settings are the user's: changed in one run, the next one starts with them.
TEST(SoundboardScenario, TheSoundSettingsAreKeptForTheNextStart) {
  test::TempDir dir;
  const std::string opening =
      "wait 1.2\ntap startButton\nwait 3\n{tutorial}tap sideMenuButton\nwait 1\ntap sideMenu/soundSettingsButton\nwait 1\n";
  auto run = [&](const std::string& name, std::string script, const std::string& tutorial) {
    script.replace(script.find("{tutorial}"), 10, tutorial);
    RunScript(dir, name, script);
  };
  run("first.txt",
      opening + "expect-active soundSettingsPanel/card/overlapToggle/on false\n"
                "tap soundSettingsPanel/card/overlapToggle\n"
                "expect-active soundSettingsPanel/card/overlapToggle/on true\nwait 0.5\n",
      "tap tutorialMenu/skipButton\nwait 1\n");
  run("second.txt", opening + "expect-active soundSettingsPanel/card/overlapToggle/on true\n", "");
}

}  // namespace
}  // namespace vz
