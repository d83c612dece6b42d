/*
 * Calls RunMain as the command line would and checks exit status, output streams and what is left
 * in the data folder. The fixture writes a script, runs it headless on its own folders and keeps
 * those folders between calls, so a test can look at several runs in a row. A run that passes
 * exits with 0, a refused start with 1 and a usage error with 2. The tests of plain options need
 * no folder and call RunMain directly.
 */
#include "frontend/main_entry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/app_version.h"
#include "frontend/raise_channel.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/engine/log.h"
#include "tests/support/private_runtime_dir.h"
#include "tests/support/file_lines.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using test::FileLines;

// Headless runs of the whole program on a folder of their own.
class HeadlessProgramTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process: its echo is switched off here and must be switched
  // back in TearDown for the tests that follow.
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEchoToStderr(true); }

  int Run(const std::string& script, std::vector<std::string> extra = {}) {
    auto scriptFile = dir.path / "script.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {"--headless", "--script", scriptFile.string(), "--data-dir", DataDir().string(),
                                     "--cache-dir", (dir.path / "cache").string(), "--seed", "3"};
    // Extra arguments come last, and the test of the unwritable folder depends on its second
    // --data-dir winning over the default one.
    args.insert(args.end(), extra.begin(), extra.end());
    std::istringstream in;
    out.str("");
    err.str("");
    return RunMain(args, in, out, err);
  }
  std::filesystem::path DataDir() const { return dir.path / "data"; }

  test::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(HeadlessProgramTest, EachRunIsMarkedInTheLogWithTheVersion) {
  ASSERT_EQ(Run("frames 2\n"), 0) << err.str();
  ASSERT_EQ(Run("frames 2\n"), 0) << err.str();
  auto lines = FileLines(DataDir() / "voskozarn.log");
  const std::string started = std::string(kAppName) + " " + kAppVersion + " started (headless";
  // Line numbers of the marks. Two runs have to give start 0, stop, start, stop on the last line,
  // which also shows that the second run appends to the log and does not replace it.
  std::vector<std::size_t> starts, stops;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(started) != std::string::npos) starts.push_back(i);
    if (lines[i].find(std::string(kAppName) + " stopped") != std::string::npos) stops.push_back(i);
  }
  ASSERT_EQ(starts.size(), 2u);
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(starts[0], 0u);  // the first line of the file
  EXPECT_LT(starts[0], stops[0]);
  EXPECT_LT(stops[0], starts[1]);
  EXPECT_EQ(stops[1], lines.size() - 1);
}

// As root no permission stops a write, but nothing can be made below a regular file.
TEST_F(HeadlessProgramTest, AnUnwritableDataFolderIsToldOnScreenAndTheRunGoesOn) {
  std::ofstream(dir.path / "file") << "";
  // The path goes through a regular file, for which the system reports ENOTDIR. The expected text
  // takes the message from the standard library so that it matches the platform's wording. The
  // taps after the toast show that the app is still usable.
  const std::string script =
      "wait 1.2\n"
      "tap startButton\n"
      "wait 2.5\n"
      "expect-scene MainScene\n"
      "expect-toast \"Progress cannot be saved: the data folder cannot be written (" +
      std::generic_category().message(ENOTDIR) +
      ")\"\n"
      "tap catchphrasesButton\n"
      "wait 2.5\n"
      "expect-active catchphrases true\n";
  EXPECT_EQ(Run(script, {"--data-dir", (dir.path / "file" / "data").string()}), 0) << err.str();
}

// Every entry of the folder with its size and change time: what "untouched" means.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Listing(
    const std::filesystem::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> entries;
  // Directories are entered with size 0, as file_size is not portable for them. The map sorts by
  // path, so two listings compare equal whatever order the iterator visits them in.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    entries[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
  return entries;
}

TEST_F(HeadlessProgramTest, ASecondStartOnTheFolderAsksTheFirstToComeForwardAndTouchesNothing) {
  test::PrivateRuntimeDir runtime;
  ASSERT_EQ(Run("frames 2\n"), 0) << err.str();  // a folder with data in it
  auto before = Listing(DataDir());
  {
    // The first instance, as a window run holds it.
    DataFolderLock lock;
    // The lock and the channel must both be in place before the next runs: the lock makes them
    // refuse, the channel receives their request.
    ASSERT_EQ(lock.Acquire(DataDir()), DataFolderLock::State::Held);
    RaiseChannel channel;
    ASSERT_TRUE(channel.Listen(DataDir()));
    // Even a script that merely quits is refused, so the check on the folder does not depend on
    // what the script does.
    for (const char* script : {"frames 2\n", "quit\n"}) {
      EXPECT_EQ(Run(script), 1);
      EXPECT_NE(err.str().find("already running on the data folder " + DataDir().string()), std::string::npos)
          << err.str();
      EXPECT_NE(err.str().find("asked to come to the front"), std::string::npos) << err.str();
      // Exactly 1 in both rounds shows that taking the requests also resets the count; otherwise
      // the second round would see 2.
      EXPECT_EQ(channel.TakeRequests(), 1);
    }
    EXPECT_EQ(Listing(DataDir()), before);
  }
  // Once the first has ended, the folder is free again.
  EXPECT_EQ(Run("frames 2\n"), 0) << err.str();
}

TEST(RunMain, VersionPrintsTheProjectVersion) {
  EXPECT_TRUE(std::regex_match(kAppVersion, std::regex(R"(\d+\.\d+\.\d+)"))) << kAppVersion;
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(RunMain({"--version"}, in, out, err), 0);
  EXPECT_EQ(out.str(), std::string("voskozarn ") + kAppVersion + "\n");
  EXPECT_EQ(err.str(), "");
}

TEST(RunMain, UsageErrorsExitWithTwoAndShowTheUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // Covers unknown options, bad, absent and unwanted values, an option without the one it depends
  // on, and incomplete or unknown commands. The file s.txt need not exist, as the combination is
  // refused first.
  const Case cases[] = {{{"--loud"}, "unknown option"},
                        {{"--seed=x"}, "--seed"},
                        {{"--date"}, "needs a value"},
                        {{"--script", "s.txt"}, "--script goes with --headless"},
                        {{"--headless=yes"}, "takes no value"},
                        {{"frobnicate"}, "unknown command"},
                        {{"save"}, "save show FILE"},
                        {{"save", "show"}, "save show FILE"},
                        {{"favorites", "drop"}, "favorites list"}};
  for (const auto& c : cases) {
    // Names the failing case by its first argument, so each case needs at least one.
    SCOPED_TRACE(c.args[0]);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(RunMain(c.args, in, out, err), 2);
    EXPECT_NE(err.str().find(c.fragment), std::string::npos) << err.str();
    // The first letter is left out so that both "Usage" and "usage" match.
    EXPECT_NE(err.str().find("sage: voskozarn"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace vz
