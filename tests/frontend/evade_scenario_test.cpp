/*
 * Plays the evade game in the real app without a window, once to a loss and once to a win. The
 * first test runs a script file through RunMain and judges it by the JSON dumps on standard output
 * and by colours in screenshots. The second builds an AppRuntime itself and alternates script
 * commands with direct changes to the scene's objects, which RunMain would not allow. Both end by
 * checking that the score reached the leaderboard.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

#include "app/player_prefs_manager.h"
#include "frontend/app_runtime.h"
#include "frontend/automation_commands.h"
#include "frontend/main_entry.h"
#include "frontend/online_commands.h"
#include "frontend/screenshot.h"
#include "frontend/script_runner.h"
#include "games/evade/main.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

struct Pixel {
  int r, g, b;
};

// The colour at a point of a 540 x 960 screenshot.
Pixel PixelAt(const std::filesystem::path& png, int x, int y) {
  // A picture that cannot be loaded fails the test but does not stop it: the caller then compares
  // against black.
  SDL_Surface* loaded = IMG_Load(png.c_str());
  EXPECT_NE(loaded, nullptr) << IMG_GetError();
  if (!loaded) return {};
  // Converting first gives three bytes per pixel in the order r, g, b whatever format the PNG had.
  // Rows are stepped by pitch, not by width * 3, because SDL may pad them.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  auto* px = static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
  Pixel p{px[0], px[1], px[2]};
  SDL_FreeSurface(rgb);
  return p;
}

void ExpectNear(Pixel p, Pixel want, int tolerance = 16) {
  EXPECT_NEAR(p.r, want.r, tolerance);
  EXPECT_NEAR(p.g, want.g, tolerance);
  EXPECT_NEAR(p.b, want.b, tolerance);
}

// Replaces the first occurrence only. The mark has to be in the text: otherwise find gives npos
// and replace throws std::out_of_range.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(EvadeScenario, ARunStartedByDraggingSurvivesDiesAndPostsItsScore) {
  test::TempDir dir;
  std::ifstream in(std::string(VZ_TEST_DIR) + "/scripts/evade_run.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, std::filesystem::path> shots = {
      {"{start}", dir.path / "start.png"}, {"{run}", dir.path / "run.png"}, {"{over}", dir.path / "over.png"},
      {"{board}", dir.path / "board.png"}};
  std::string script = text.str();
  for (const auto& [mark, path] : shots) script = Replace(script, mark, path.string());
  auto scriptFile = dir.path / "evade.txt";
  // The temporary stream closes at the end of this statement, so the whole script is on disk
  // before RunMain opens it.
  std::ofstream(scriptFile) << script;

  std::istringstream stdinText;
  std::ostringstream out, err;
  auto data = dir.path / "data";
  // A fixed seed and date keep the run repeatable, which the dragging in the script and the pixel
  // checks below depend on.
  int status = RunMain({"--headless", "--script", scriptFile.string(), "--data-dir", data.string(), "--cache-dir",
                        (dir.path / "cache").string(), "--seed", "1", "--date", "2026-03-14T12:00"},
                       stdinText, out, err);
  ASSERT_EQ(status, 0) << err.str();

  // What the dumps showed: a score while running, the final score, the best, the board's entry.
  std::istringstream lines(out.str());
  // Dumps are the lines that begin with a brace; other output is skipped. Each gives the text of
  // its first widget, so the order of the dumps in the script decides what shown[0] to shown[3]
  // mean.
  std::vector<std::string> shown;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') shown.push_back(nlohmann::json::parse(line)["widgets"][0]["text"]);
  ASSERT_EQ(shown.size(), 4u) << out.str();
  int during = std::stoi(shown[0]);
  EXPECT_GE(during, 1) << "the score grew while the run lasted";
  ASSERT_EQ(shown[1].rfind("Your Score: ", 0), 0u);
  // "Your Score: " is 12 characters long, so the number starts at index 12.
  int final = std::stoi(shown[1].substr(12));
  EXPECT_GT(final, during) << "it survived past the first check";
  EXPECT_EQ(shown[2], "Your Best: " + std::to_string(final)) << "a first run is a new best";

  EXPECT_EQ(shown[3], std::to_string(final)) << "the evade board holds the posted score";

  // The start screen shows the title's yellow, the run the field, the end its red heading.
  ExpectNear(PixelAt(shots["{start}"], 270, 70), {255, 212, 59}, 30);
  Pixel floor = PixelAt(shots["{run}"], 20, 940);
  EXPECT_GT(floor.r, 150) << "the light tiles of the field, not the night behind it";
  EXPECT_GT(floor.b, 220);
  ExpectNear(PixelAt(shots["{over}"], 120, 240), {232, 65, 79}, 20);
}

// The real scene driven from here: into the game, a run started, then the last coin.
TEST(EvadeScenario, TheLastCoinWinsTheRealSceneWithItsPanelAndEffect) {
  test::TempDir dir;
  CommandLine line;
  line.headless = true;
  line.seed = 3;
  line.dataDir = (dir.path / "data").string();
  line.cacheDir = (dir.path / "cache").string();
  AppRuntime runtime(line);
  std::ostringstream out;
  // The runner advances the app through this callback, which holds the runtime by reference; the
  // runtime is therefore declared first and outlives it.
  ScriptRunner runner([&runtime] { runtime.AdvanceSimulatedFrame(); }, out);
  AddAutomationCommands(runner, out);
  AddOnlineCommands(runner);
  runtime.AdvanceSimulatedFrame();
  std::string error;
  // Signed in through the first start's tutorial, as the games need.
  ASSERT_TRUE(runner.Run("wait 1.2\ntap startButton\nwait 2\ntap tutorialMenu/nextButton\ntap tutorialMenu/nextButton\n"
                         "tap tutorialMenu/nextButton\ntap tutorialMenu/signInButton\nwait 1\ntap gamesButton\nwait 1\n"
                         "tap games/evadeGameButton\nwait 2\nexpect-scene Game\ndrag joystick 0 0 0.2\n",
                         error))
      << error;
  // Looked up only after the script has reached the Game scene, where this object exists.
  Main* game = FindObjectOfType<Main>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->isGameStarted);
  // Through every level, as a run that could be posted goes.
  for (int score : {10, 25, 60, 97}) {
    // The score is written straight into the static field, and one frame after each value lets the
    // game react to it before the next. Jumping to 97 at once would skip the steps between.
    Main::scoreint = score;
    ASSERT_TRUE(runner.Run("frames 1\n", error)) << error;
  }
  // A coin created at the position of Main's own object is collected within the next two frames,
  // taking the score from 97 to the 100 that wins.
  Instantiate(*game->coin, game->gameObject().transform.position, Quaternion::Identity());
  ASSERT_TRUE(runner.Run("frames 2\nexpect-active endGamePanel true\nexpect-active endGameEffect true\n"
                         "expect-text endscore \"Your Score: 100\"\nexpect-active joystick false\nwait 1\n",
                         error))
      << error;
  auto* record = FindObjectOfType<PlayerPrefsManager>();
  EXPECT_EQ(record->bestScore, 100);
  EXPECT_EQ(record->unlocked2, 1);
  ASSERT_TRUE(runner.Run("wait 0.5\nexpect-achievement achievement_i_am_the_king_of_bass unlocked\n", error)) << error;
  auto shot = dir.path / "victory.png";
  ASSERT_TRUE(SaveScreenshot(shot.string(), error)) << error;
  // The same point is red (232, 65, 79) on the panel of a lost run, so this orange tells the two
  // endings apart.
  ExpectNear(PixelAt(shot, 120, 240), {245, 159, 0}, 20);
  // Sending the score closes the panel and stays in the Game scene. The half second gives the post
  // time to arrive before the board is read.
  ASSERT_TRUE(runner.Run("tap endGamePanel/sendScoreButton\nexpect-scene Game\nexpect-active endGamePanel false\n"
                         "wait 0.5\nexpect-score evade 100\n",
                         error))
      << error;
}

}  // namespace
}  // namespace vz
