/*
 * Checks how an argument list becomes options, a tool call or an error. A good list gives a result
 * that tests true and holds the parsed fields; a bad one gives an empty result and puts the reason
 * in error. The bad lists sit in tables with just a fragment of the expected message, so the
 * wording around it is free to change.
 */
#include "frontend/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // Words that are not options are gathered in their order, and options after them are still
  // parsed.
  EXPECT_EQ(tool->tool, (std::vector<std::string>{"favorites", "list"}));
  EXPECT_EQ(tool->dataDir, "/d");

  struct Bad {
    std::vector<std::string> args;
    const char* fragment;
  };
  // The date fails on its month, 13. The last case is a complete option that is refused because
  // --headless is not given with it.
  const Bad bad[] = {{{"--date", "2026-13-01T00:00"}, "--date"},
                     {{"--seed", "x"}, "--seed"},
                     {{"--script"}, "needs a value"},
                     {{"--loud"}, "unknown option"},
                     {{"--screenshot", "a.png"}, "--headless"}};
  for (const auto& b : bad) {
    // Emptied so that the message of the case before cannot satisfy the search below.
    error.clear();
    EXPECT_FALSE(ParseCommandLine(b.args, error)) << b.args[0];
    EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
  }
}

TEST(CommandLine, EveryOptionAlsoTakesItsValueAfterAnEqualsSign) {
  std::string error;
  // --screenshot is accepted here because --headless stands on the same line.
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
  // Nothing after the equals sign counts as a missing value, while a plain switch refuses to be
  // given one.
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

}  // namespace
}  // namespace vz
