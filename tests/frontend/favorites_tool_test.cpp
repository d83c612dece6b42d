/*
 * Runs the command that lists stored favourites and checks its exit status, both output streams
 * and the file it reads. The fixture points the global data folder at a temporary one, tests write
 * rows there through PreferencesStore, and List() then calls the tool as the command line would.
 * Damaged files are made by overwriting bytes in place.
 */
#include "frontend/favorites_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Binary mode keeps the bytes exact for the before and after comparison.
std::string Content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FavoritesToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths::SetDataDir(dir.path);
    Log::SetEchoToStderr(false);
  }
  int List() {
    // Emptied on each call, so the expectations see the output of the latest listing alone.
    out.str("");
    err.str("");
    return RunFavoritesTool({"list"}, out, err);
  }
  std::filesystem::path File() const { return dir.path / "preferences.db"; }

  test::TempDir dir;
  std::ostringstream out, err;
};

// Stored rows may have been forged: what they hold must not reach the terminal as control codes.
TEST_F(FavoritesToolTest, ListsEachFavouriteOnOneLineWithControlCharactersEscaped) {
  EXPECT_EQ(List(), 0) << "no store yet: nothing to list";
  EXPECT_EQ(out.str(), "");
  {
    // The block closes the store before the tool opens the same file.
    PreferencesStore store(File());
    const struct {
      const char *key, *label;
    } rows[] = {
        {"slap", "*slap*"},
        {"clear\x1b[2J\x07", "Learn To  Respect"},
        {"two\nrows", "tab\there\\back\r"},
        {"c1\xC2\x9B" "31m", "not utf-8 \xFF\xC3 but \xC3\xA9 is"},
        {"del\x7F", "\x01\x1F"},
    };
    for (int i = 0; i < 5; ++i) {
      store.SetString("Name" + std::to_string(i + 1), rows[i].key);
      store.SetString("Text" + std::to_string(i + 1), rows[i].label);
    }
  }
  EXPECT_EQ(List(), 0) << err.str();
  EXPECT_EQ(out.str(),
            "slap\t*slap*\n"
            "clear\\x1b[2J\\x07\tLearn To  Respect\n"
            "two\\nrows\ttab\\there\\\\back\\r\n"
            "c1\\u009b31m\tnot utf-8 \\xff\\xc3 but \xC3\xA9 is\n"
            "del\\x7f\t\\x01\\x1f\n");
  EXPECT_EQ(err.str(), "");
}

// A store that cannot be read is said to be so, with exit status 1, never listed as empty; and
// listing changes nothing, not even a damaged file.
TEST_F(FavoritesToolTest, SaysWhenTheStoreCannotBeRead) {
  for (std::streamoff damagedAt : {0, 4096 + 8}) {  // the header, the table's page
    SCOPED_TRACE(damagedAt);
    std::filesystem::remove(File());
    { PreferencesStore(File()).SetString("Name1", "slap"); }
    // Opening for both reading and writing keeps the existing content, so just 64 bytes change.
    // Offset 4096 + 8 = 4104 leaves the header intact.
    std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(damagedAt);
    file << std::string(64, '\xA5');
    file.close();
    const std::string damaged = Content(File());
    EXPECT_EQ(List(), 1);
    EXPECT_EQ(out.str(), "");
    const std::string said = err.str();
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(Content(File()), damaged) << "listing changes nothing";
    // The tool must not move the damaged file aside under this name either.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "preferences.db.unreadable"));
  }
}

}  // namespace
}  // namespace vz
