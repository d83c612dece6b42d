/*
 * Checks the table that gives music sounds their titles, both as shipped and with faulty input.
 * The shipped table is compared with the third colour class of catalog.tsv in both directions, so
 * a title without a sound and a sound without a title both show up. The small tables written to a
 * temporary folder show that a bad row costs only itself and that each Load replaces what the
 * object held.
 */
#include "content/music_titles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(VZ_SOURCE_DIR) / "assets";

// A failed load is reported here but does not stop the calling test, which then goes on with an
// empty table.
MusicTitles AppTitles() {
  MusicTitles titles;
  EXPECT_TRUE(titles.Load(kAssets / "music_titles.tsv"));
  return titles;
}

TEST(MusicTitlesTest, TheTellingRowsAreThereByteForByte) {
  MusicTitles titles = AppTitles();
  // The spellings are pinned as they stand, "Spooy Bass" included, so correcting a title in the
  // table means changing it here too. The two escaped bytes are the UTF-8 form of é.
  const std::pair<const char*, const char*> rows[] = {
      {"bass_review", "Bass Review"},
      {"megalovania_kazoo", "Megalovania Kazoo"},
      {"funeral_march", "Funeral March"},
      {"pokemon", "Pok\xC3\xA9mon"},
      {"valentines", "Valentines 2020"},
      {"valentines2021", "Valentines 2021"},
      {"spooky_bass", "Spooy Bass"},
      {"lavander_town", "Lavander Town"},
      {"godfather_with_instructions", "The Godfather (with instructions)"},
      {"cancan_1", "Cancan 1"},
  };
  for (const auto& [key, title] : rows) {
    const std::string* found = titles.Find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(*found, title);
  }
  EXPECT_EQ(titles.Find("Pokemon"), nullptr);
}

TEST(MusicTitlesTest, EveryTitledKeyIsAMusicKeyOfTheCatalogAndOnlyTwoHaveNoTitle) {
  MusicTitles titles = AppTitles();
  std::set<std::string> keys;
  for (const auto& [key, title] : titles.rows()) {
    // insert reports whether the key was new, which is how a repeated key is noticed.
    EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
    EXPECT_FALSE(title.empty()) << key;
  }
  EXPECT_EQ(keys.size(), 75u);

  std::ifstream catalog(kAssets / "catalog.tsv");
  std::string line;
  std::getline(catalog, line);  // header
  std::set<std::string> untitled;
  while (std::getline(catalog, line)) {
    std::istringstream row(line);
    std::string key, label, size, colourClass;
    std::getline(row, key, '\t');
    std::getline(row, label, '\t');
    std::getline(row, size, '\t');
    std::getline(row, colourClass, '\t');
    // erase returns 0 for a key that has no title, which puts it among the untitled; a titled key
    // is struck off instead. What is left in keys after the loop has a title but no class-3 row.
    if (colourClass == "3" && !keys.erase(key)) untitled.insert(key);
  }
  // The message is evaluated only when the check fails, that is when keys has a first element to
  // name.
  EXPECT_TRUE(keys.empty()) << "titled but not a class-3 catalog key: " << *keys.begin();
  EXPECT_EQ(untitled, (std::set<std::string>{"no_talk_only_bass", "no_talk_only_bass_2"}));
}

TEST(MusicTitlesTest, ReadsTheRowsUnderTheHeaderAndLogsAMissingFile) {
  test::TempDir dir;
  {
    std::ofstream(dir.path / "t.tsv") << "key\ttitle\nbass_review\tBass Review\r\n";
  }
  MusicTitles titles;
  ASSERT_TRUE(titles.Load(dir.path / "t.tsv"));
  ASSERT_NE(titles.Find("bass_review"), nullptr);
  // The row was written with a carriage return before its line feed, which must not end up in the
  // title.
  EXPECT_EQ(*titles.Find("bass_review"), "Bass Review");

  // A bad row, or a key again, costs that row only.
  {
    std::ofstream(dir.path / "t.tsv") << "key\ttitle\nbass_review\tBass Review\nno title here\nbass_review\tAgain\n"
                                         "megalovania\tMegalovania\n";
  }
  Log::Clear();
  // The same object is loaded again, so two rows afterwards also shows that the earlier ones were
  // replaced and not added to.
  ASSERT_TRUE(titles.Load(dir.path / "t.tsv"));
  EXPECT_EQ(titles.rows().size(), 2u);
  EXPECT_EQ(*titles.Find("bass_review"), "Bass Review");
  EXPECT_EQ(*titles.Find("megalovania"), "Megalovania");
  EXPECT_EQ(Log::Lines().size(), 2u);
  EXPECT_TRUE(Log::Contains("line 3"));
  EXPECT_TRUE(Log::Contains("line 4"));

  Log::Clear();
  EXPECT_FALSE(titles.Load(dir.path / "absent.tsv"));
  EXPECT_TRUE(titles.rows().empty());
  EXPECT_TRUE(Log::Contains("Unable to read music titles"));
}

}  // namespace
}  // namespace vz
