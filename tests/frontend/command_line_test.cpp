#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "frontend/app_version.h"
#include "frontend/command_line.h"
#include "frontend/main_entry.h"
#include "frontend/window_run.h"

namespace vz {
namespace {

TEST(CommandLine, OptionsToolsAndErrors) {
  std::string error;
  auto line = ParseCommandLine({"--headless", "--script", "s.txt", "--date", "2026-12-21T08:30", "--seed", "42",
                                "--data-dir", "/d"},
                               error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->scriptFile, "s.txt");
  EXPECT_EQ(line->date, (DateTime{2026, 12, 21, 8, 30, 0}));
  EXPECT_EQ(line->seed, 42u);
  EXPECT_EQ(line->dataDir, "/d");

  auto tool = ParseCommandLine({"favorites", "list", "--data-dir", "/d"}, error);
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->tool, (std::vector<std::string>{"favorites", "list"}));
  EXPECT_EQ(tool->dataDir, "/d");

  struct Bad {
    std::vector<std::string> args;
    const char* fragment;
  };
  const Bad bad[] = {{{"--date", "2026-13-01T00:00"}, "--date"},
                     {{"--seed", "x"}, "--seed"},
                     {{"--script"}, "needs a value"},
                     {{"--loud"}, "unknown option"},
                     {{"--screenshot", "a.png"}, "--headless"}};
  for (const auto& b : bad) {
    error.clear();
    EXPECT_FALSE(ParseCommandLine(b.args, error)) << b.args[0];
    EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
  }
}

TEST(CommandLine, EveryOptionAlsoTakesItsValueAfterAnEqualsSign) {
  std::string error;
  auto line = ParseCommandLine({"--headless", "--script=s.txt", "--date=2026-12-21T08:30", "--seed=42",
                                "--data-dir=/d=x", "--cache-dir=/c", "--config=/f.toml", "--screenshot=a.png"},
                               error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->scriptFile, "s.txt");
  EXPECT_EQ(line->date, (DateTime{2026, 12, 21, 8, 30, 0}));
  EXPECT_EQ(line->seed, 42u);
  EXPECT_EQ(line->dataDir, "/d=x");  // only the first '=' separates
  EXPECT_EQ(line->cacheDir, "/c");
  EXPECT_EQ(line->configFile, "/f.toml");
  EXPECT_EQ(line->screenshotFile, "a.png");

  struct Bad {
    std::vector<std::string> args;
    const char* fragment;
  };
  const Bad bad[] = {{{"--cache-dir="}, "needs a value"},
                     {{"--seed=x"}, "--seed"},
                     {{"--headless=yes"}, "takes no value"},
                     {{"--version=2"}, "takes no value"},
                     {{"--loud=1"}, "unknown option --loud"}};
  for (const auto& b : bad) {
    error.clear();
    EXPECT_FALSE(ParseCommandLine(b.args, error)) << b.args[0];
    EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
  }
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
    SCOPED_TRACE(c.args[0]);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(RunMain(c.args, in, out, err), 2);
    EXPECT_NE(err.str().find(c.fragment), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("sage: voskozarn"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

TEST(WindowRun, WithoutADisplayItSaysSoAndExitsWithTwo) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  std::ostringstream err;
  EXPECT_EQ(RunWindowed(CommandLine{}, err), 2);
  EXPECT_NE(err.str().find("--headless"), std::string::npos);
  EXPECT_NE(err.str().find("xvfb-run"), std::string::npos);
}

}  // namespace
}  // namespace vz
