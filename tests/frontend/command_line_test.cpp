#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "frontend/command_line.h"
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
