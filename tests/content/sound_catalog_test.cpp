#include "content/sound_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace vz {
namespace {

const SoundCatalog& AppCatalog() {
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
  int largest = 0;
  for (const auto& row : AppCatalog().rows()) largest = std::max(largest, row.fontSize);
  EXPECT_EQ(largest, 60);
}

TEST(SoundCatalog, LookupIsExactAndCaseSensitive) {
  const auto& catalog = AppCatalog();
  EXPECT_EQ(catalog.Find("Learn_to_respect_the_bass"), nullptr);
  EXPECT_EQ(catalog.Find("easy "), nullptr);
  EXPECT_EQ(catalog.Find(""), nullptr);
  EXPECT_NE(catalog.Find("easy"), nullptr);
}

TEST(SoundCatalog, MalformedTablesAreRefusedWhole) {
  const char* header = "key\tlabel\tfont_size\tcolour_class\n";
  struct Case {
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"key\tlabel\n", "wrong header"},
      {std::string(header) + "a\tA\t10\n", "missing cell"},
      {std::string(header) + "a\tA\tten\t1\n", "font not a number"},
      {std::string(header) + "a\tA\t10\t6\n", "colour class out of range"},
      {std::string(header) + "A b\tA\t10\t1\n", "key not of the sound-key form"},
      {std::string(header) + "a\tA\t10\t1\na\tB\t10\t1\n", "repeated key"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto catalog = SoundCatalog::Parse(c.text, error);
    EXPECT_FALSE(error.empty()) << c.why;
    EXPECT_TRUE(catalog.rows().empty()) << c.why;
  }
  std::string error;
  auto ok = SoundCatalog::Parse(std::string(header) + "a_1\tTwo  Lines\t40\t5\r\n", error);
  EXPECT_TRUE(error.empty());
  ASSERT_NE(ok.Find("a_1"), nullptr);
  EXPECT_EQ(ok.Find("a_1")->label, "Two  Lines");
}

}  // namespace
}  // namespace vz
