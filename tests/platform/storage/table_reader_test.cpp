/*
 * Feeds tab-separated text and files to the table reader and checks the rows, their line numbers
 * and the messages. Loading checks the header and splits the lines into rows; the caller then goes
 * through the rows and uses Skip and FirstOf to reject bad or repeated ones, each with a log line.
 * A table that fails to load has no rows and gives its reason through error().
 */
#include "platform/storage/table_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using Cells = std::vector<std::string_view>;

// The log is shared by the process, so it is cleared before each test that counts its lines.
class TableReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
  }
};

TEST_F(TableReaderTest, SplitsRowsIntoCellsAndNumbersThemAsAnEditorDoes) {
  TableReader table("test");
  ASSERT_TRUE(table.LoadText("key\tvalue\r\na\t1\r\n\nb\t\tx\nc", "key\tvalue"));
  const struct {
    int line;
    Cells cells;
  } expected[] = {{2, {"a", "1"}}, {4, {"b", "", "x"}}, {5, {"c"}}};
  ASSERT_EQ(table.rows().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(table.rows()[i].line, expected[i].line);
    EXPECT_EQ(table.rows()[i].cells, expected[i].cells);
  }
  EXPECT_TRUE(Log::Lines().empty());

  // With an empty header the first line is already data.
  TableReader noHeader("list");
  ASSERT_TRUE(noHeader.LoadText("jingle_bass\nsilent_slap\n", ""));
  EXPECT_EQ(noHeader.rows().size(), 2u);
}

TEST_F(TableReaderTest, SkippedRowsAndRepeatedKeysAreLoggedWithTheirLine) {
  TableReader table("catalog");
  ASSERT_TRUE(table.LoadText("k\na\nb\na\n", "k"));
  std::vector<std::string_view> kept;
  for (const auto& row : table.rows()) {
    if (row.cells[0] == "b") table.Skip(row, "is wrong");
    else if (table.FirstOf(row, row.cells[0])) kept.push_back(row.cells[0]);
  }
  EXPECT_EQ(kept, Cells{"a"});
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_EQ(Log::Lines()[0].text, "The catalog table's line 3 is wrong; the row is skipped");
  EXPECT_NE(Log::Lines()[1].text.find("line 4 repeats the key a"), std::string::npos) << Log::Lines()[1].text;
}

// Only an unreadable table or one without its header gives no rows at all.
TEST_F(TableReaderTest, NothingIsTakenFromATableThatCannotBeReadOrLacksItsHeader) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path / "fifo.tsv").c_str(), 0600), 0);
  std::ofstream(dir.path / "other.tsv") << "name\tvalue\na\t1\n";
  const struct {
    const char* file;
    const char* said;
  } cases[] = {
      {"missing.tsv", "missing"},
      {"fifo.tsv", "not a regular file"},
      {"other.tsv", "not its header"},
  };
  for (const auto& c : cases) {
    TableReader table("test");
    EXPECT_FALSE(table.Load(dir.path / c.file, 1024, "key\tvalue")) << c.file;
    EXPECT_TRUE(table.rows().empty()) << c.file;
    EXPECT_NE(table.error().find(c.said), std::string::npos) << c.file << ": " << table.error();
  }
}

// Beyond its size limit a table keeps the whole lines before the limit and says where it stopped.
TEST_F(TableReaderTest, AFileOverItsLimitKeepsTheLinesBeforeIt) {
  test::TempDir dir;
  std::ofstream(dir.path / "big.tsv") << "key\nfirst\nsecond\nthird\n";
  TableReader table("big");
  // The 15 bytes are 4 for the header line, 6 for "first" with its newline and 5 of "second". The
  // cut line is dropped, not kept as "secon".
  ASSERT_TRUE(table.Load(dir.path / "big.tsv", 15, "key"));  // "key\nfirst\nsecon"
  ASSERT_EQ(table.rows().size(), 1u);
  EXPECT_EQ(table.rows()[0].cells, Cells{"first"});
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].text.find("the lines after line 2 are not read"), std::string::npos) << Log::Lines()[0].text;

  Log::Clear();
  // Loading again with the same object replaces the rows: 3 are expected, not 4.
  ASSERT_TRUE(table.Load(dir.path / "big.tsv", 1024, "key"));
  EXPECT_EQ(table.rows().size(), 3u);
  EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace vz
