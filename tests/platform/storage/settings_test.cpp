/*
 * Loads settings from text or a file and checks what the dotted-key getters then return. Settings
 * are shared by the whole process, so a load in one test would be seen by the next; the fixture
 * clears them and the log around each test. Most tests check two things together: the value, or
 * the caller's default when there is none, and the number of errors logged. The limits on key
 * parts and nesting are tried both exactly at the limit and one above it.
 */
#include "platform/storage/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
  }
  // Loading empty text drops the settings of this test, so the next one starts from the defaults.
  void TearDown() override { Settings::LoadText(""); }
  static long Errors() {
    long n = 0;
    for (const auto& line : Log::Lines()) n += line.level == LogLevel::Error;
    return n;
  }
};

TEST_F(SettingsTest, ReadsDottedKeysWhateverStringsAndCommentsHold) {
  // The parts add up to exactly kMaxKeyParts: "deep", then kMaxKeyParts - 2 times "k", then the
  // last "k". Under [links] the full path is one part longer and still accepted, so the limit
  // applies to the key as written.
  const std::string deepKey = "deep." + Repeat("k.", Settings::kMaxKeyParts - 2) + "k";
  // Dots and brackets stand here in comments, a quoted string and a multi-line string, in numbers
  // that would break the limits if they were counted as structure.
  Settings::LoadText("# [[[[ {{{{ a.b.c.d " + Repeat(".", 200) + "\n" +
                     "[links]\n"
                     "host = \"http://a.b" + Repeat(".x", 100) + "/[{\" # " + Repeat("[", 100) + "\n" +
                     "note = '''\n" + Repeat("x.", 100) + "\n'''\n" +
                     "title = \"Ünïcödé ɟ\" # ɟ [\n" +
                     deepKey + " = \"at the limit\"\n");
  EXPECT_EQ(Settings::GetString("links.host", ""), "http://a.b" + Repeat(".x", 100) + "/[{");
  EXPECT_EQ(Settings::GetString("links." + deepKey, ""), "at the limit");
  EXPECT_EQ(Settings::GetString("links.title", ""), "Ünïcödé ɟ");
  EXPECT_EQ(Errors(), 0);

  // The key after the array shows that reading went on past the deepest nesting.
  Settings::LoadText("a = " + Repeat("[", Settings::kMaxNesting) + Repeat("]", Settings::kMaxNesting) + "\nb = \"x\"\n");
  EXPECT_EQ(Settings::GetString("b", ""), "x") << "nesting at the limit is read";
  EXPECT_EQ(Errors(), 0);
}

// Input that would run the parser's recursion out of stack is refused before parsing: one logged
// error, and the defaults hold.
TEST_F(SettingsTest, RefusesInputTooLongOrTooDeepWithOneError) {
  // Repeating "k." kMaxKeyParts times and adding "k" gives one part too many. The case with too
  // many bytes is valid TOML, 19 bytes followed by kMaxBytes spaces, so only its size can be the
  // reason to refuse it, and its host "x" would show if it were read.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a dotted key of 50,000 parts", Repeat("k.", 50000) + "k = 1\n"},
      {"a key one part over the limit", Repeat("k.", Settings::kMaxKeyParts) + "k = 1\n"},
      {"a table header of 50,000 parts", "[" + Repeat("t.", 50000) + "t]\n"},
      {"quoted key parts", Repeat("\"q\".", 50000) + "q = 1\n"},
      {"arrays nested 100,000 deep", "a = " + Repeat("[", 100000) + Repeat("]", 100000) + "\n"},
      {"inline tables nested 100,000 deep", "a = " + Repeat("{b = ", 100000) + "1" + Repeat("}", 100000) + "\n"},
      {"nesting one over the limit", "a = " + Repeat("[", Settings::kMaxNesting + 1) + Repeat("]", Settings::kMaxNesting + 1)},
      {"more bytes than allowed", "[links]\nhost = \"x\"\n" + std::string(Settings::kMaxBytes, ' ')},
      {"malformed", "links = [broken"},
  };
  for (const auto& c : cases) {
    // A known value is loaded first, so that getting the default proves that a refused load also
    // drops the earlier settings. The log is cleared afterwards to count only the errors of the
    // case.
    Settings::LoadText("[links]\nhost = \"before\"\n");
    Log::Clear();
    Settings::LoadText(c.text, "config.toml");
    EXPECT_EQ(Settings::GetString("links.host", "default"), "default") << c.what;
    EXPECT_EQ(Errors(), 1) << c.what;
    EXPECT_TRUE(Log::Contains("config.toml")) << c.what;
  }
}

TEST_F(SettingsTest, FileThatIsMissingOrNotARegularFile) {
  test::TempDir dir;
  const auto file = dir.path / "config.toml";
  Settings::Load(file);
  EXPECT_EQ(Settings::GetString("links.host", "default"), "default");
  EXPECT_EQ(Errors(), 0) << "a missing file is the usual case";

  std::ofstream(dir.path / "real.toml") << "[links]\nhost = \"linked\"\n";
  std::filesystem::create_symlink(dir.path / "real.toml", file);
  Settings::Load(file);
  EXPECT_EQ(Settings::GetString("links.host", "default"), "linked") << "a linked settings file is read";

  // A FIFO must not block the start (opening it for reading would wait for a writer).
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  Settings::Load(file);
  EXPECT_EQ(Settings::GetString("links.host", "default"), "default");
  // The log has not been cleared since the test began, so this also shows that loading through the
  // link logged nothing.
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(Log::Contains("not a regular file"));
}

TEST_F(SettingsTest, DottedKeysAndTheDefaultsOfAMalformedFile) {
  Settings::LoadText("[links]\nhost = \"http://127.0.0.1:9999/\"\n");
  EXPECT_EQ(Settings::GetString("links.host", "default"), "http://127.0.0.1:9999/");
  EXPECT_EQ(Settings::GetString("links.missing", "default"), "default");

  Log::Clear();
  Settings::LoadText("links = [broken", "config.toml");
  EXPECT_EQ(Settings::GetString("links.host", "default"), "default") << "a malformed file counts as none";
  EXPECT_TRUE(Log::Contains("Settings in config.toml are not valid TOML"));
  Settings::LoadText("");
}

TEST_F(SettingsTest, NumbersAreIntegersOrFiniteFloatsAndAnythingElseIsTheDefault) {
  Settings::LoadText("[web]\nwhole = 12\nhalf = 0.5\ntext = \"3\"\nnan = nan\ninf = inf\nflag = true\n");
  struct Case {
    const char* key;
    double expected;
  };
  // The default -1 appears nowhere in the text, so it marks a refused value. The string "3" and
  // the flag are not converted to numbers, and "web" names the table itself.
  const Case cases[] = {{"web.whole", 12}, {"web.half", 0.5}, {"web.text", -1}, {"web.nan", -1},
                        {"web.inf", -1},   {"web.flag", -1},  {"web.none", -1}, {"web", -1}};
  // Exact comparison works because 12, 0.5 and -1 have exact double values.
  for (const Case& c : cases) EXPECT_EQ(Settings::GetNumber(c.key, -1), c.expected) << c.key;
}

}  // namespace
}  // namespace vz
