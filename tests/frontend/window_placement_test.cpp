#include "frontend/window_placement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using G = WindowGeometry;

std::string Show(const G& g) {
  return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
         std::to_string(g.height);
}

// A first window takes about 85 % of the usable height at 9:16, centred in the usable area, so
// that the catalog's smallest labels are not a few pixels tall on a large display.
TEST(WindowPlacement, AFirstWindowIsSizedFromTheDisplay) {
  struct Case {
    const char* display;
    G usable, window;
  };
  const Case cases[] = {
      {"full HD with a top panel", {0, 30, 1920, 1050}, {709, 108, 502, 893}},
      {"4K at its full pixels", {0, 0, 3840, 2160}, {1403, 162, 1033, 1836}},
      {"a small laptop, dock at the bottom", {0, 0, 1366, 720}, {511, 54, 344, 612}},
      {"a portrait monitor, second on the right", {1920, 0, 1080, 1920}, {2001, 144, 918, 1632}},
      {"too narrow for 85 %: 90 % of the width", {0, 0, 600, 1900}, {30, 470, 540, 960}},
      {"smaller than the window can be: from its top", {0, 0, 320, 240}, {25, 0, 270, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(Show(WindowPlacement::Default(c.usable)), Show(c.window));
  }
}

// The window opens where it was left while that still fits a display that is there now.
TEST(WindowPlacement, TheRememberedPlaceIsKeptOnlyWhereItStillFits) {
  const G primary{0, 0, 1920, 1080}, second{1920, 0, 1280, 1024};
  const G fresh = WindowPlacement::Default(primary);
  struct Case {
    const char* name;
    std::optional<G> saved;
    std::vector<G> displays;
    G opens;
  };
  const Case cases[] = {
      {"nothing remembered", std::nullopt, {primary}, fresh},
      {"on the first display", G{100, 50, 600, 1000}, {primary}, G{100, 50, 600, 1000}},
      {"on the second display", G{2000, 10, 500, 900}, {primary, second}, G{2000, 10, 500, 900}},
      {"on a second display that is gone", G{2000, 10, 500, 900}, {primary}, fresh},
      {"its top edge above the display", G{100, -40, 600, 1000}, {primary}, fresh},
      {"mostly past the right edge", G{1700, 50, 600, 1000}, {primary}, fresh},
      {"taller than the display now", G{100, 0, 700, 1200}, {primary}, fresh},
      {"no display known", G{100, 50, 600, 1000}, {}, WindowPlacement::Default({0, 0, 1920, 1080})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(WindowPlacement::Choose(c.saved, c.displays)), Show(c.opens));
  }
}

// What is written is read back; a file that is not ours to trust opens the default instead.
TEST(WindowPlacement, TheFileHoldsOneLineAndAnythingElseIsIgnored) {
  test::TempDir dir;
  const auto file = WindowPlacement::FileIn(dir.path);
  ASSERT_TRUE(WindowPlacement::Save(file, {-300, 40, 620, 1100}));
  ASSERT_EQ(WindowPlacement::Load(file), (G{-300, 40, 620, 1100}));

  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"three numbers", "10 20 600"},
      {"words", "left top wide tall"},
      {"something after the four", "10 20 600 1000 maximised"},
      {"smaller than the window can be", "10 20 100 1000"},
      {"beyond any desktop", "10 20 600 99999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(file, std::ios::trunc) << c.text;
    EXPECT_EQ(WindowPlacement::Load(file), std::nullopt);
  }
  std::filesystem::remove(file);
  EXPECT_EQ(WindowPlacement::Load(file), std::nullopt) << "missing";
  std::filesystem::create_directory(file);
  EXPECT_EQ(WindowPlacement::Load(file), std::nullopt) << "a folder";
}

}  // namespace
}  // namespace vz
