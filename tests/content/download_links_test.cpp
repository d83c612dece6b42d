/*
 * Checks how the table of download links is read and looked up. Each row's {host} placeholder is
 * replaced by the host given, and a key without a row gets the link of voskozarn. Faults are told
 * in two ways: a bad row is logged and skipped, while a fault of the whole table is returned in
 * the error text.
 */
#include "content/download_links.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// A bad row is skipped with its line logged and the rest kept; a table without the fallback row
// keeps its rows and says so.
TEST(DownloadLinks, MalformedRowsAreSkippedAndTheRestKept) {
  const struct {
    const char* why;
    const char* row;
  } cases[] = {
      {"a link without the host placeholder", "epic\thttp://elsewhere/x\n"},
      {"no link", "epic\n"},
      {"a tab inside the link", "epic\t{host}/a\tb\n"},
      {"a repeated key", "voskozarn\t{host}/uc?id=9\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Log::Clear();
    std::string error;
    auto links = DownloadLinks::Parse(std::string("key\tlink\nvoskozarn\t{host}/uc?id=2\n") + c.row + "slap\t{host}/uc?id=3\n",
                                      "https://files.example", error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(links.size(), 2u);
    EXPECT_EQ(links.Find("slap"), "https://files.example/uc?id=3");
    // No case leaves an epic row behind. In the repeated-key case the answer is still id=2 and not
    // id=9, so the first row of a key wins.
    EXPECT_EQ(links.Find("epic"), "https://files.example/uc?id=2") << "the fallback, from the first row";
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("line 3"), std::string::npos) << Log::Lines()[0].text;
  }
  std::string error;
  auto noFallback = DownloadLinks::Parse("key\tlink\nepic\t{host}/uc?id=1\n", "h", error);
  EXPECT_EQ(noFallback.size(), 1u);
  EXPECT_NE(error.find("fallback"), std::string::npos);
  error.clear();
  // The second column is named "links" instead of "link"; one wrong header name is enough to
  // refuse every row.
  EXPECT_EQ(DownloadLinks::Parse("key\tlinks\nvoskozarn\t{host}/uc?id=2\n", "h", error).size(), 0u);
  EXPECT_NE(error.find("header"), std::string::npos);
}

TEST(DownloadLinks, LoadPutsTheLinksOnTheHostWithoutItsTrailingSlashes) {
  test::TempDir dir;
  std::ofstream(dir.path / "links.tsv") << "key\tlink\nvoskozarn\t{host}/uc?id=2\nepic\t{host}/uc?id=3\n";
  std::string error;
  auto links = DownloadLinks::Load(dir.path / "links.tsv", "http://127.0.0.1:9999//", error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(links.Find("epic"), "http://127.0.0.1:9999/uc?id=3");
  EXPECT_EQ(links.Find(std::nullopt), "http://127.0.0.1:9999/uc?id=2");

  auto missing = DownloadLinks::Load(dir.path / "absent.tsv", "h", error);
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vz
