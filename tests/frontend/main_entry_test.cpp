#include "frontend/main_entry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/app_version.h"
#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Headless runs of the whole program on a folder of their own.
class HeadlessProgramTest : public ::testing::Test {
 protected:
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

}  // namespace
}  // namespace vz
