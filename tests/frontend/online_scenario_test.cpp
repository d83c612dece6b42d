// Headless runs of the whole app online: with its embedded backend, with the network off, and
// against a deployed backend that never answers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/main_entry.h"
#include "platform/engine/log.h"
#include "tests/platform/net/local_server.h"
#include "tests/support/file_lines.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Gives each test its own data folder, cache and settings file, all kept between calls to Run.
// Calling Run twice is therefore a restart of the app with what the first run saved, including the
// embedded backend's database.
class OnlineScenario : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override { Log::SetEchoToStderr(true); }

  // One run of the app on this test's folders; the first start of a folder is a first start.
  int Run(const std::string& script) {
    std::ofstream(dir.path / "script.txt") << script;
    std::istringstream in;
    // Kept as a member so that a test can print the errors of the latest run; standard output is
    // dropped.
    err.str("");
    std::ostringstream out;
    // The settings path is passed even when Settings was not called and no such file exists; the
    // app then runs on its defaults.
    return RunMain({"--headless", "--script", (dir.path / "script.txt").string(), "--data-dir", data.string(),
                    "--cache-dir", (dir.path / "cache").string(), "--config", config.string(), "--seed", "5",
                    "--date", "2026-03-14T12:00"},
                   in, out, err);
  }
  // Replaces the whole file, and takes effect at the next Run.
  void Settings(const std::string& toml) { std::ofstream(config) << toml; }
  // Counts matching lines, not matches within a line, over all runs so far, because each run
  // appends to the same log.
  int Count(const std::string& fragment) {
    int n = 0;
    for (const std::string& line : test::FileLines(data / "voskozarn.log")) n += line.find(fragment) != std::string::npos;
    return n;
  }

  test::TempDir dir;
  // Initialised from dir, so it has to be declared after it: members are set up in declaration
  // order.
  std::filesystem::path data = dir.path / "data";
  std::filesystem::path config = dir.path / "config.toml";
  std::ostringstream err;
};

// Shared opening of most scripts, from the start button to the main scene. It begins and ends with
// a line break, so lines can be joined on either side of it.
constexpr const char* kIntoTheSoundboard = R"(
wait 1.2
tap startButton
wait 2.5
expect-scene MainScene
)";

TEST_F(OnlineScenario, AScorePostedInOneRunIsOnTheLeaderboardScreenOfTheNext) {
  // Signs in through the tutorial before anything is posted. Of the scores 42 and 17 the board has
  // to keep 42, so a later, lower score does not replace a better one.
  ASSERT_EQ(Run(std::string(kIntoTheSoundboard) + R"(
expect-active tutorialMenu true
tap tutorialMenu/nextButton
tap tutorialMenu/nextButton
tap tutorialMenu/nextButton
tap tutorialMenu/signInButton
wait 1
expect-text loginText "Logout"
expect-score evade none
post-score evade 42
post-score evade 17
unlock-achievement achievement_pro
increment-achievement achievement_long_time_slapper 2
wait 0.5
expect-log "Posted new score to leaderboard"
expect-score evade 42
expect-achievement achievement_pro unlocked
expect-achievement achievement_long_time_slapper 2
)"),
            0)
      << err.str();
  EXPECT_TRUE(std::filesystem::exists(data / "backend.db")) << "the embedded backend keeps its state in the data folder";
  EXPECT_TRUE(std::filesystem::exists(data / "games-identity.json"));

  // The next start signs in by itself, as the same player.
  ASSERT_EQ(Run(std::string(kIntoTheSoundboard) + R"(
expect-active tutorialMenu false
wait 0.5
expect-text loginText "Logout"
show-leaderboard evade
wait 0.5
expect-text gamesServiceScreen/title "Slappers Hall of Fame"
expect-text playerEntry/score "42"
expect-text playerEntry/rank "#1"
tap gamesServiceScreen/tabQuiz
wait 0.5
expect-text gamesServiceScreen/status "No scores yet: be the first!"
key escape
expect-achievement achievement_long_time_slapper 2
unlock-achievement achievement_pro
unlock-achievement achievement_pro
wait 0.5
)"),
            0)
      << err.str();
  // Three unlock commands were given, one in the first run and two in the second. Two log lines
  // mean that the repeat within the second run was not reported again.
  EXPECT_EQ(Count("Achievement achievement_pro unlocked successfuly."), 2) << "once in each run";
  EXPECT_EQ(Count("Received Registration Token: "), 2) << "the push token, once a run";
}

TEST_F(OnlineScenario, AFirstStartOfflineShowsTheTutorialAndGreysWhatNeedsTheInternet) {
  // The network is switched off ahead of the shared opening, so the app never sees a connection
  // while it starts. The failure text gives way to plain "Login" after three seconds. Once the
  // network is back, the overlays are checked after a tap to another screen and a short wait.
  ASSERT_EQ(Run(std::string("network off\n") + kIntoTheSoundboard + R"(
expect-active tutorialMenu true
expect-active tutorialBackBlocker false
expect-active gamesButton/buttonMainGamesOffInternet true
expect-active memesButton/buttonMainMemesOffInternet true
expect-active shareButton/buttonTopShareOffInternet true
expect-text loginText "Login   <color=#FF0000>Connection Failed (1)</color>"
wait 3
expect-text loginText "Login"
tap tutorialMenu/skipButton
wait 1
tap headerButtonContainer/gamesButton
expect-toast "Internet connection required in order to play the games"
network on
tap headerButtonContainer/catchphrasesButton
wait 0.5
expect-active gamesButton/buttonMainGamesOffInternet false
expect-active shareButton/buttonTopShareOffInternet false
)"),
            0)
      << err.str();
}

TEST_F(OnlineScenario, ADeployedBackendThatNeverAnswersEndsOfflineAfterTheProbesTimeOut) {
  test::LocalServer<> silent;
  // GET and POST requests on any path are accepted and then held, which differs from a refused
  // connection: only a time limit can end them. The handlers are set before the server starts.
  silent.server().Get(".*", [&](const httplib::Request&, httplib::Response&) { silent.Hold(); });
  silent.server().Post(".*", [&](const httplib::Request&, httplib::Response&) { silent.Hold(); });
  silent.Start();
  // Both limits are cut to 0.3 seconds so that held requests give up quickly. Naming a backend
  // here also keeps the embedded one from starting, as the check for backend.db shows.
  Settings("[services]\nbackend = \"" + silent.Url("") + "\"\nprobe_timeout_seconds = 0.3\n[web]\ntotal_timeout_seconds = 0.3\n");
  ASSERT_EQ(Run(std::string(kIntoTheSoundboard) + R"(
expect-active tutorialMenu true
expect-active gamesButton/buttonMainGamesOffInternet true
expect-text loginText "Login   <color=#FF0000>Connection Failed (1)</color>"
)"),
            0)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(data / "backend.db")) << "no embedded backend when a deployed one is named";
}

TEST_F(OnlineScenario, EachAddressCanBeSetOnItsOwn) {
  // The probe alone goes somewhere unreachable: the app looks offline while its games service,
  // still the embedded backend, answers.
  Settings("[services]\nprobe = \"http://127.0.0.1:9/probe\"\n");
  // The overlay on the games button follows the probe, while the leaderboard opens through the
  // games service; both are seen in one run to show that the two addresses are independent.
  ASSERT_EQ(Run(std::string(kIntoTheSoundboard) + R"(
expect-active gamesButton/buttonMainGamesOffInternet true
show-leaderboard evade
wait 0.5
expect-text gamesServiceScreen/title "Slappers Hall of Fame"
)"),
            0)
      << err.str();
  EXPECT_TRUE(std::filesystem::exists(data / "backend.db"));
}

TEST_F(OnlineScenario, TheOnlineCommandsSayHowTheyAreUsed) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Malformed lines get the usage text, and a step count of 0 counts as malformed. A well-formed
  // line with an unknown board gets a message naming that board.
  const Case cases[] = {{"network sideways", "usage: network off|on"},
                        {"expect-achievement achievement_pro", "usage: expect-achievement ID unlocked|STEPS"},
                        {"expect-score evade many", "usage: expect-score BOARD N|none"},
                        {"post-score chess 10", "post-score: no board chess"},
                        {"increment-achievement achievement_pro 0", "usage: increment-achievement ID STEPS"},
                        {"show-leaderboard", "usage: show-leaderboard BOARD"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A failing script line gives status 1, and none of these commands needs the app to have
    // reached the main scene first.
    EXPECT_EQ(Run(std::string(c.line) + "\n"), 1);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

TEST_F(OnlineScenario, NewsReadInOneRunStaysReadInTheNextAndItsValuesComeBeforeAnyFetch) {
  // The warning has to outlast the first reading and disappear after the second. Along the way the
  // panel is closed once by the escape key and once by its own button.
  ASSERT_EQ(Run(std::string(kIntoTheSoundboard) + R"(
tap tutorialMenu/skipButton
tap sideMenuButton
wait 1
expect-active buttonNewsAndUpdates/newUpdateTextWarning true
tap buttonNewsAndUpdates
wait 0.5
expect-active newsPanel true
expect-text newsTitleText "Leaderboards\nare here!"
expect-active newsScrollbar false
key escape
expect-active newsPanel false
# The launch check compared the values of before the fetch: this body is still unread.
tap sideMenuButton
wait 1
expect-active buttonNewsAndUpdates/newUpdateTextWarning true
tap buttonNewsAndUpdates
wait 0.5
tap newsPanel/newsCard/closeButton
expect-active newsPanel false
tap sideMenuButton
wait 1
expect-active buttonNewsAndUpdates/newUpdateTextWarning false
)"),
            0)
      << err.str();
  // The next run starts with the network off, so its read state and values can come only from the
  // data folder.
  EXPECT_TRUE(std::filesystem::exists(data / "remote-config.json")) << "the activated values are kept";

  // Offline, the news shown is what the last run activated, and it counts as read.
  ASSERT_EQ(Run(std::string(R"(
network off
)") + kIntoTheSoundboard + R"(
tap sideMenuButton
wait 1
expect-active buttonNewsAndUpdates/newUpdateTextWarning false
expect-active buttonNewsAndUpdates/buttonNewsAndUpdatesOffInternet true
expect-log "Fetch encountered an error."
network on
tap catchphrasesButton
wait 1
expect-active buttonNewsAndUpdates/buttonNewsAndUpdatesOffInternet false
expect-log "Remote data loaded and ready"
)"),
            0)
      << err.str();
}

TEST_F(OnlineScenario, TheMemesShowTheirUnseenCountFromTheRemoteListAndKeepItAcrossARestart) {
  ASSERT_EQ(Run(std::string(kIntoTheSoundboard) + R"(
tap tutorialMenu/skipButton
wait 1
tap memesButton
wait 1
expect-text newMemesText "Unseen Memes: 31"
expect-active newMemeWarningOnMeme true
tap buttonNext
wait 0.5
expect-text newMemesText "Unseen Memes: 30"
)"),
            0)
      << err.str();
  // Offline the count cannot be known; the seen memes are still counted once back online.
  ASSERT_EQ(Run(std::string(R"(
network off
)") + kIntoTheSoundboard + R"(
tap memesButton
expect-toast "Internet connection required to see the memes"
expect-text newMemesText "Unseen Memes: ??"
network on
tap catchphrasesButton
wait 1
tap headerObject/backButton
wait 1
tap memesButton
wait 1
expect-active memes true
# The run's seed shows one of the two seen before: without their flags it would read 31.
expect-text newMemesText "Unseen Memes: 30"
)"),
            0)
      << err.str();
  // The log covers both runs, so neither the browsing nor the start without a network may have
  // logged a failed download.
  int seen = 0;
  for (const std::string& line : test::FileLines(data / "voskozarn.log")) seen += line.find("Download failed") != std::string::npos;
  EXPECT_EQ(seen, 0);
}

TEST_F(OnlineScenario, TheShareButtonSharesTheMemeOnScreenAndBigPipiWaitsForEveryMeme) {
  // The locked sound is tried before any meme has been opened and answers with its condition.
  // Sharing is then tried twice, first online, where the sheet opens after the download, and then
  // offline, where a toast takes its place.
  ASSERT_EQ(Run(std::string(kIntoTheSoundboard) + R"(
tap tutorialMenu/skipButton
wait 1
tap italianButton
wait 1
expect-active italian/big_pipi false
scroll-to italian/lockedBigPipi
tap italian/lockedBigPipi
expect-toast "See all memes currently available to unlock this sound."
tap headerObject/backButton
wait 1
tap memesButton
wait 1
tap headerObject/shareButton
wait 2
expect-toast "Downloading Meme..."
expect-active shareSheet true
tap shareSheet/cancel
wait 0.5
network off
tap headerObject/shareButton
wait 1
expect-toast "Internet connection required to share memes"
)"),
            0)
      << err.str();
  // Exactly one file means that looking at a meme leaves no such file in the cache, and that the
  // second, offline attempt added none.
  int memeFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path / "cache"))
    memeFiles += entry.path().filename().string().starts_with("Meme");
  EXPECT_EQ(memeFiles, 1) << "the meme on screen, downloaded into the cache to be shared";
}

}  // namespace
}  // namespace vz
