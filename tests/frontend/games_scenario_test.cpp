/*
 * Plays whole puzzle, quiz and soundboard sessions from script files and checks that the screens
 * on the way were really drawn. PlayScript fills in the test's folder, runs the app through
 * RunMain and hands back its exit status and error text. Colours then samples each screenshot the
 * script left behind. The status is asserted first, since the pictures can be relied on only after
 * a run that passed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "frontend/main_entry.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Plays one of the scripts of scripts/ in a headless run of the whole app, its screenshots into
// the test's folder; the run passes only when every line of the script did.
int PlayScript(const test::TempDir& dir, const std::string& name, std::string& errors) {
  std::ifstream in(std::string(VZ_TEST_DIR) + "/scripts/" + name);
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  // Each search starts again at the beginning, so the loop ends only because the folder's path
  // does not itself contain the five characters "{dir}".
  for (std::size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, dir.path.string());
  auto file = dir.path / name;
  std::ofstream(file) << script;
  std::istringstream stdinText;
  std::ostringstream out, err;
  int status = RunMain({"--headless", "--script", file.string(), "--data-dir", (dir.path / "data").string(),
                        "--cache-dir", (dir.path / "cache").string(), "--seed", "1", "--date", "2026-03-14T12:00"},
                       stdinText, out, err);
  errors = err.str();
  return status;
}

// Colours of a screenshot on a coarse grid: a screen that drew is far from blank.
std::size_t Colours(const std::filesystem::path& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  EXPECT_NE(loaded, nullptr) << png << ": " << IMG_GetError();
  // Returning 0 makes the caller's colour check fail as well.
  if (!loaded) return 0;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  std::set<int> colours;
  // A picture of 540 x 960 gives 45 x 80 = 3,600 samples, enough to tell a drawn screen from a
  // blank one without visiting each pixel.
  for (int y = 0; y < rgb->h; y += 12)
    for (int x = 0; x < rgb->w; x += 12) {
      auto* p = static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
      // Packs the three bytes into one number so that a set can count them: (255, 212, 59) becomes
      // 0xFFD43B.
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  SDL_FreeSurface(rgb);
  return colours.size();
}

TEST(GamesScenario, AWholePuzzleGameByTaps) {
  test::TempDir dir;
  std::string errors;
  ASSERT_EQ(PlayScript(dir, "puzzle_game.txt", errors), 0) << errors;
  // At least 21 different colours are asked for, a low bar that a screen filled with one colour or
  // a few still misses.
  for (const char* shot : {"puzzle_start.png", "puzzle_locked.png", "puzzle_video.png", "puzzle_level1.png", "puzzle_level2.png",
                           "puzzle_level3.png", "puzzle_end.png", "puzzle_interstitial.png"})
    EXPECT_GT(Colours(dir.path / shot), 20u) << shot;
}

TEST(GamesScenario, AWholeQuizGameByTaps) {
  test::TempDir dir;
  std::string errors;
  ASSERT_EQ(PlayScript(dir, "quiz_game.txt", errors), 0) << errors;
  for (const char* shot : {"quiz_menu.png", "quiz_audio.png", "quiz_text.png", "quiz_image.png", "quiz_video.png",
                           "quiz_wrong.png", "quiz_end.png"})
    EXPECT_GT(Colours(dir.path / shot), 20u) << shot;
}

TEST(GamesScenario, TheSoundboardsBannerAndALockedSoundsRewardedVideo) {
  test::TempDir dir;
  std::string errors;
  ASSERT_EQ(PlayScript(dir, "soundboard_ads.txt", errors), 0) << errors;
  for (const char* shot : {"soundboard_banner.png", "soundboard_video.png"})
    EXPECT_GT(Colours(dir.path / shot), 20u) << shot;
}

}  // namespace
}  // namespace vz
