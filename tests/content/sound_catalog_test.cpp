/*
 * Checks the catalog of sounds, whose rows hold a key, a label, a font size and a colour class
 * from 1 to 5. The first tests share one copy of the shipped catalog and pin its counts, some
 * exact rows and the lookup. The later ones parse faulty text and an oversized file, where a bad
 * row costs only itself, a wrong header costs everything, and a file over the limit keeps what
 * came before it.
 */
#include "content/sound_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

const SoundCatalog& AppCatalog() {
  // Loaded once, on the first call, and shared by the tests that only read it. A failed load is
  // reported in whichever test calls first.
  static const SoundCatalog catalog = [] {
    std::string error;
    SoundCatalog loaded = SoundCatalog::Load(std::filesystem::path(VZ_SOURCE_DIR) / "assets" / "catalog.tsv", error);
    EXPECT_EQ(error, "");
    return loaded;
  }();
  return catalog;
}

TEST(SoundCatalog, HasTheRowsOfEachCategory) {
  const auto& catalog = AppCatalog();
  ASSERT_EQ(catalog.rows().size(), 340u);
  // The five counts add up to 340, the number of all rows, so no row lies outside classes 1 to 5.
  int expected[] = {100, 79, 77, 28, 56};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(catalog.RowsOfClass(c).size(), static_cast<std::size_t>(expected[c - 1])) << c;
}

TEST(SoundCatalog, KnownRowsAreExact) {
  struct Row {
    const char* key;
    const char* label;
    int font;
    int colour;
  };
  // The double spaces are part of the labels and are compared exactly, so tidying them in the
  // table breaks this test.
  const Row rows[] = {
      {"slap", "*slap*", 45, 1},
      {"unbelievable", "Unbelie-  vable", 35, 2},
      {"epic", "Epic", 60, 2},
      {"not_epic_whisper", "Not  Epic  (whisper)", 30, 2},
      {"megalovania_kazoo", "Megalo-  vania  Kazoo", 35, 3},
      {"voskozarn", "Vosko  Zarn", 50, 1},
      {"learn_to_respect_the_bass", "Learn To  Respect  The  Bass", 30, 1},
      {"defeat_understand", "Defeat  Is Not A  Word I  Understand", 22, 1},
      {"september", "September", 23, 3},
      {"epico", "Epico", 50, 4},
      {"cosa", "Cosa?", 50, 4},
      {"i_know_it_can_be_hard", "I Know  It Can  Be  Hard", 30, 5},
  };
  for (const auto& r : rows) {
    const CatalogRow* row = AppCatalog().Find(r.key);
    ASSERT_NE(row, nullptr) << r.key;
    EXPECT_EQ(row->label, r.label);
    EXPECT_EQ(row->fontSize, r.font) << r.key;
    EXPECT_EQ(row->colourClass, r.colour) << r.key;
  }
  // Pins the largest font size of the whole catalog, which the rows listed above could not show by
  // themselves.
  int largest = 0;
  for (const auto& row : AppCatalog().rows()) largest = std::max(largest, row.fontSize);
  EXPECT_EQ(largest, 60);
}

TEST(SoundCatalog, LookupIsExactAndCaseSensitive) {
  const auto& catalog = AppCatalog();
  EXPECT_EQ(catalog.Find("Learn_to_respect_the_bass"), nullptr);
  // A trailing space is not trimmed from the key looked up.
  EXPECT_EQ(catalog.Find("easy "), nullptr);
  EXPECT_EQ(catalog.Find(""), nullptr);
  EXPECT_NE(catalog.Find("easy"), nullptr);
}

// One bad row costs that row: it is skipped with one error line naming its line, and the rows
// around it are kept; of two rows with one key the first is kept.
TEST(SoundCatalog, MalformedRowsAreSkippedWithTheirLineAndTheRestKept) {
  const std::string header = "key\tlabel\tfont_size\tcolour_class\n";
  const struct {
    const char* why;
    const char* row;
  } cases[] = {
      {"missing cell", "a\tA\t10\n"},
      {"font not a number", "a\tA\tten\t1\n"},
      {"font of zero", "a\tA\t0\t1\n"},
      {"colour class out of range", "a\tA\t10\t6\n"},
      {"key not of the sound-key form", "A b\tA\t10\t1\n"},
      {"repeated key", "slap\tSecond\t10\t1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Log::Clear();
    std::string error;
    auto catalog = SoundCatalog::Parse(header + "slap\t*slap*\t45\t1\n" + c.row + "\r\nepic\tEpic\t60\t2\r\n", error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(catalog.rows().size(), 2u);
    // In the repeated-key case this tells the first row from the second, whose label is "Second".
    EXPECT_EQ(catalog.Find("slap")->label, "*slap*");
    EXPECT_EQ(catalog.Find("epic")->fontSize, 60);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("line 3"), std::string::npos) << Log::Lines()[0].text;
  }
  // Without its header the columns are unknown: nothing is taken.
  std::string error;
  EXPECT_TRUE(SoundCatalog::Parse("key\tlabel\nslap\t*slap*\t45\t1\n", error).rows().empty());
  EXPECT_FALSE(error.empty());
}

// A file over its size limit keeps the rows before the limit.
TEST(SoundCatalog, AFileOverItsLimitKeepsItsRowsBeforeTheLimit) {
  test::TempDir dir;
  // The filler is a single line of 5 MiB (5 << 20 = 5242880 characters), which takes the file past
  // its limit between the two good rows.
  std::ofstream(dir.path / "catalog.tsv") << "key\tlabel\tfont_size\tcolour_class\nslap\t*slap*\t45\t1\n"
                                          << std::string(5u << 20, '#') << "\nepic\tEpic\t60\t2\n";
  Log::Clear();
  std::string error;
  auto catalog = SoundCatalog::Load(dir.path / "catalog.tsv", error);
  // Passing the limit is logged and does not count as an error, because the rows already read are
  // still usable.
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_NE(catalog.Find("slap"), nullptr);
  EXPECT_EQ(catalog.Find("epic"), nullptr);
  EXPECT_TRUE(Log::Contains("the lines after line 2 are not read"));
}

}  // namespace
}  // namespace vz
