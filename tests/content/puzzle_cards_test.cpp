/*
 * Checks the table of cards for the puzzle game, where each row is a face or a back with a name
 * and a picture. The shipped table must have enough cards for the game and pictures that exist; a
 * written one shows that faulty rows are logged by line and skipped. A table that cannot be read
 * gives no cards and a single log line.
 */
#include "content/puzzle_cards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(VZ_SOURCE_DIR) / "assets";

TEST(PuzzleCardsTest, TheAppHasTenDistinctFacesAndThreeBacksWhosePicturesExist) {
  PuzzleCards cards;
  ASSERT_TRUE(cards.Load(kAssets / "Puzzle" / "cards.tsv"));
  ASSERT_EQ(cards.faces().size(), 10u) << "the 20-card level needs ten pairs";
  ASSERT_EQ(cards.backs().size(), 3u) << "one back per skin";
  // Both sets span the two lists, so a back may not share its name or picture with a face either.
  std::set<std::string> names, pictures;
  for (const auto* list : {&cards.faces(), &cards.backs()})
    for (const PuzzleCards::Card& card : *list) {
      SCOPED_TRACE(card.name);
      EXPECT_TRUE(names.insert(card.name).second) << "names tell the pairs apart";
      EXPECT_TRUE(pictures.insert(card.picture).second);
      EXPECT_TRUE(std::filesystem::is_regular_file(kAssets / card.picture)) << card.picture;
    }
}

TEST(PuzzleCardsTest, BadRowsAndRepeatedNamesAreSkippedWithTheirLine) {
  Log::Clear();
  test::TempDir dir;
  std::ofstream(dir.path / "cards.tsv") << "kind\tname\tpicture\n"
                                         << "face\tbass\tPuzzle/a.png\n"
                                         << "joker\tclown\tPuzzle/b.png\n"  // no such kind
                                         << "face\tbass\tPuzzle/c.png\n"    // the name again
                                         << "back\tclassic\n"               // no picture
                                         << "back\tgold\tPuzzle/d.png\n";
  PuzzleCards cards;
  ASSERT_TRUE(cards.Load(dir.path / "cards.tsv"));
  ASSERT_EQ(cards.faces().size(), 1u);
  EXPECT_EQ(cards.faces()[0].picture, "Puzzle/a.png") << "the first of a name is kept";
  ASSERT_EQ(cards.backs().size(), 1u);
  EXPECT_EQ(cards.backs()[0].name, "gold");
  auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 3u);
  for (const char* line : {"line 3", "line 4", "line 5"})
    EXPECT_TRUE(Log::Contains(line)) << line;
}

TEST(PuzzleCardsTest, AMissingTableGivesNoCardsAndOneLine) {
  Log::Clear();
  PuzzleCards cards;
  EXPECT_FALSE(cards.Load("/nonexistent/cards.tsv"));
  EXPECT_TRUE(cards.faces().empty());
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("Puzzle cards unavailable"));
}

}  // namespace
}  // namespace vz
