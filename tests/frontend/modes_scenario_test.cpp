/*
 * Runs script files against the whole app to check features that depend on stored progress, the
 * calendar or the backend. Play prepares a copy of the script with real paths in place of its
 * marks, runs it headless and returns an empty string on success or the error output on failure.
 * The expectations themselves are mostly in the scripts, so a test here picks scripts and dates
 * and may check that a screenshot was written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/main_entry.h"
#include "platform/storage/paths.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Plays a script of tests/frontend/scripts headless on a data folder, with its {screenshot} made a
// file of the folder; the run's exit status, with what it said on failure.
struct Scenario {
  // Shared by all Play calls on one Scenario, which is what makes a second call a restart on the
  // data of the first.
  test::TempDir dir;

  std::string Play(const std::string& name, const std::string& date = "2026-03-14T12:00") {
    std::ifstream in(std::string(VZ_TEST_DIR) + "/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    // The picture is named after the script, as in favorites_restart.txt.png, and Shot builds the
    // same name.
    Fill(script, "{screenshot}", (dir.path / (name + ".png")).string());
    Fill(script, "{cache}", (dir.path / "cache").string());
    Fill(script, "{assets}", Paths::AssetsDir().string());
    const auto file = dir.path / name;
    std::ofstream(file) << script;
    std::istringstream stdinText;
    std::ostringstream out, err;
    const int status = RunMain({"--headless", "--script", file.string(), "--data-dir", (dir.path / "data").string(),
                                "--cache-dir", (dir.path / "cache").string(), "--seed", "7", "--date", date},
                               stdinText, out, err);
    return status == 0 ? std::string() : err.str();
  }
  static void Fill(std::string& script, const std::string& placeholder, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contained the placeholder
    // would not be expanded again.
    for (auto at = script.find(placeholder); at != std::string::npos; at = script.find(placeholder, at + value.size()))
      script.replace(at, placeholder.size(), value);
  }
  bool Shot(const std::string& name) { return std::filesystem::file_size(dir.path / (name + ".png")) > 0; }
};

TEST(ModesScenario, FavouritesAddedByTappingComeBackOnTheirScreenWithTheirStarsAfterARestart) {
  Scenario s;
  ASSERT_EQ(s.Play("favorites_first_run.txt"), "");
  // Same folders, but the date is the next morning.
  ASSERT_EQ(s.Play("favorites_restart.txt", "2026-03-15T08:00"), "");
  EXPECT_TRUE(s.Shot("favorites_restart.txt"));
}

TEST(ModesScenario, LockedTwinsExplainTheEasterEggUnlocksAndTheInviteEarnsItsReward) {
  Scenario s;
  ASSERT_EQ(s.Play("locked_sounds.txt"), "");
}

TEST(ModesScenario, ShareModeDownloadsFromTheBackendOnlineAndEndsOffline) {
  Scenario s;
  ASSERT_EQ(s.Play("share_mode.txt"), "");
  EXPECT_TRUE(s.Shot("share_mode.txt"));
}

TEST(ModesScenario, TheDaysPlayedCountByCalendarDayUntilTheTenthUnlocks) {
  Scenario s;
  ASSERT_EQ(s.Play("day_counter.txt"), "");
}

}  // namespace
}  // namespace vz
