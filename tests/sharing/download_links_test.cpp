/*
 * Checks how sound keys become download links: first with the shared table and a configured host,
 * then with small tables given straight to Parse. A key that is not found gives the fallback row's
 * link, not an error.
 */
#include <gtest/gtest.h>

#include "favorites/sound_catalog.h"
#include "platform/engine/log.h"
#include "platform/storage/settings.h"
#include "sharing/download_links.h"

namespace vz {
namespace {

TEST(DownloadLinks, EveryCatalogKeyHasALinkOnTheConfiguredHost) {
  // Set before the shared table is asked for, since its links begin with this host. The host ends
  // in a slash, yet the links must hold just one there.
  Settings::LoadText("[links]\nhost = \"http://127.0.0.1:9999/\"\n");
  const auto& links = DownloadLinks::Shared();
  EXPECT_EQ(links.size(), SoundCatalog::Shared().rows().size());
  for (const auto& row : SoundCatalog::Shared().rows()) {
    const std::string& link = links.Find(row.key);
    ASSERT_EQ(link.rfind("http://127.0.0.1:9999/uc?export=download&id=", 0), 0u) << row.key << ": " << link;
    EXPECT_EQ(link.size(), std::string("http://127.0.0.1:9999/uc?export=download&id=").size() + 33) << row.key;
  }
  const std::string& fallback = links.Find("voskozarn");
  EXPECT_EQ(links.Find(std::nullopt), fallback);
  EXPECT_EQ(links.Find("not_a_sound"), fallback);
  EXPECT_EQ(links.Find("Epic"), fallback) << "exact and case-sensitive";
  EXPECT_NE(links.Find("epic"), fallback);
}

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
    // Emptied for each case, so the single line counted below belongs to this case's bad row.
    Log::Clear();
    std::string error;
    auto links = DownloadLinks::Parse(std::string("key\tlink\nvoskozarn\t{host}/uc?id=2\n") + c.row + "slap\t{host}/uc?id=3\n",
                                      "https://files.example", error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(links.size(), 2u);
    EXPECT_EQ(links.Find("slap"), "https://files.example/uc?id=3");
    EXPECT_EQ(links.Find("epic"), "https://files.example/uc?id=2") << "the fallback, from the first row";
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("line 3"), std::string::npos) << Log::Lines()[0].text;
  }
  std::string error;
  auto noFallback = DownloadLinks::Parse("key\tlink\nepic\t{host}/uc?id=1\n", "h", error);
  EXPECT_EQ(noFallback.size(), 1u);
  EXPECT_NE(error.find("fallback"), std::string::npos);
  // A wrong column name in the header rejects the whole table, unlike a bad row.
  error.clear();
  EXPECT_EQ(DownloadLinks::Parse("key\tlinks\nvoskozarn\t{host}/uc?id=2\n", "h", error).size(), 0u);
  EXPECT_NE(error.find("header"), std::string::npos);

  // Text that cannot be parsed leaves no host behind, so the caller's default is returned.
  Settings::LoadText("links = [broken", "config.toml");
  EXPECT_EQ(Settings::GetString("links.host", "default"), "default");
}

}  // namespace
}  // namespace vz
