/*
 * Checks the log's file: the stamp on each line, the change to a single old file at the size
 * limit, and the refusal to write to anything but a regular file. Log is one state shared by all
 * tests, so the fixture clears it before and after each one. Tests write through Log, read the
 * files back by lines and compare them with what was written or with the lines kept in memory.
 */
#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_lines.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using test::FileLines;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
  }
  void TearDown() override {
    // Runs before dir is destroyed, so the log lets go of its file while the folder still exists.
    Log::SetFile({});
    Log::Clear();
  }
  std::filesystem::path File() const { return dir.path / "voskozarn.log"; }
  std::filesystem::path OldFile() const { return dir.path / "voskozarn.log.1"; }

  test::TempDir dir;
};

TEST_F(LogFileTest, EveryFileLineCarriesItsLocalTimeAndLevel) {
  Log::SetFile(File());
  std::time_t before = std::time(nullptr);
  Log::Info("started");
  Log::Error("Unable to post new score to leaderboard");
  Log::SetFile({});

  auto lines = FileLines(File());
  ASSERT_EQ(lines.size(), 2u);
  // Group 1 is the time down to the second, group 2 the level and group 3 the text; milliseconds
  // and zone offset must be there but are not captured.
  const std::regex shape(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)\.\d{3} [+-]\d{4} \[(info|error)\] (.*))");
  const char* levels[] = {"info", "error"};
  const char* texts[] = {"started", "Unable to post new score to leaderboard"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[i], match, shape));
    EXPECT_EQ(match[2], levels[i]);
    EXPECT_EQ(match[3], texts[i]);
    // The wall clock of the machine, not some other clock.
    std::tm stamp{};
    std::istringstream(match[1].str()) >> std::get_time(&stamp, "%Y-%m-%d %H:%M:%S");
    // Lets mktime work out whether daylight saving applies. The zero left by the initialiser would
    // mean "no" and could put a summer stamp an hour off, far beyond the 120 seconds allowed.
    stamp.tm_isdst = -1;
    EXPECT_LT(std::abs(std::difftime(std::mktime(&stamp), before)), 120.0);
  }
  // What tests read stays the bare text.
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_EQ(Log::Lines()[0].text, "started");
}

// Lines of 100 bytes with their number, so a lost or doubled line shows.
std::string NumberedLine(int n) {
  std::ostringstream text;
  text << "line " << std::setw(7) << std::setfill('0') << n << ' ' << std::string(50, 'x');
  return text.str();
}
// Skips the 5 characters of "line " and reads the 7 digits after it; stoi takes them as decimal in
// spite of the leading zeros.
int NumberOf(const std::string& fileLine) { return std::stoi(fileLine.substr(fileLine.find("line ") + 5, 7)); }

TEST_F(LogFileTest, AFullFileBecomesTheOneOldFile) {
  Log::SetFile(File());
  int n = 0;
  // The counter n runs on across calls, so all lines of the test form one sequence without gaps.
  auto writeBytes = [&](std::uintmax_t bytes) {
    for (std::uintmax_t written = 0; written < bytes; written += 100) Log::Info(NumberedLine(n++));
  };
  // One and a half times the limit forces exactly one change of file and leaves the second about
  // half full.
  writeBytes(Log::kRotateBytes * 3 / 2);
  ASSERT_TRUE(std::filesystem::exists(OldFile()));
  EXPECT_LE(std::filesystem::file_size(OldFile()), Log::kRotateBytes);
  // A file is given up only when the next line no longer fits, so less than one line of room may
  // remain; 200 allows for about two.
  EXPECT_GT(std::filesystem::file_size(OldFile()), Log::kRotateBytes - 200);
  EXPECT_LT(std::filesystem::file_size(File()), Log::kRotateBytes);
  auto old = FileLines(OldFile());
  auto current = FileLines(File());
  ASSERT_FALSE(old.empty());
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(NumberOf(old.front()), 0);
  EXPECT_EQ(NumberOf(current.front()), NumberOf(old.back()) + 1);  // nothing lost between the two
  EXPECT_EQ(NumberOf(current.back()), n - 1);

  // The next full file replaces the old one: two files at most.
  int firstOfSecondFile = NumberOf(current.front());
  // Fills up the half-full second file and goes on into a third, so the second must now be the old
  // one.
  writeBytes(Log::kRotateBytes);
  EXPECT_EQ(NumberOf(FileLines(OldFile()).front()), firstOfSecondFile);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "voskozarn.log.2"));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(LogFileTest, AFileAlreadyFullAtStartIsRotatedBeforeTheFirstLine) {
  // With its newline the file is 9 bytes short of the limit: not yet full, but no log line fits in
  // the rest.
  std::ofstream(File()) << std::string(Log::kRotateBytes - 10, 'o') << '\n';
  Log::SetFile(File());
  Log::Info("first of this run");
  EXPECT_EQ(std::filesystem::file_size(OldFile()), Log::kRotateBytes - 9);
  auto current = FileLines(File());
  ASSERT_EQ(current.size(), 1u);
  EXPECT_NE(current[0].find("first of this run"), std::string::npos);
}

TEST_F(LogFileTest, AFileWithRoomKeepsGrowing) {
  std::ofstream(File()) << "earlier run\n";
  Log::SetFile(File());
  Log::Info("this run");
  EXPECT_FALSE(std::filesystem::exists(OldFile()));
  auto lines = FileLines(File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "earlier run");
}

// What stands at the log's path must not take the log elsewhere (a link) or stop the app (a FIFO):
// only a regular file is appended to; otherwise one error says so and the log goes on without it.
TEST_F(LogFileTest, AppendsOnlyToARegularFile) {
  const auto elsewhere = dir.path / "elsewhere";
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link to another file", [&] { std::filesystem::create_symlink(elsewhere, File()); }},
      {"a link to nothing", [&] { std::filesystem::create_symlink(dir.path / "nothing", File()); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); }},
      {"a folder", [&] { std::filesystem::create_directory(File()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case puts something else at the same path. For a link this removes the link itself, not
    // the file it points to.
    std::filesystem::remove_all(File());
    std::ofstream(elsewhere) << "precious\n";
    c.make();
    Log::Clear();
    // Opening a FIFO for writing normally blocks until somebody reads from it, so for that case
    // merely getting past these calls is part of the test.
    Log::SetFile(File());
    Log::Info("a line");
    Log::SetFile({});
    EXPECT_EQ(FileLines(elsewhere), std::vector<std::string>{"precious"});
    // Creating a file through a dangling link would make its target appear.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nothing"));
    // The error about the path comes first, then "a line", which is still kept in memory.
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
  }
}

}  // namespace
}  // namespace vz
