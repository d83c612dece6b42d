/*
 * Loads the whole content from the assets folder and checks the tables against each other: each
 * catalog key has its download link, and each Christmas song is a catalog row. It also covers a
 * folder with no tables, which gives empty tables and a log line for each, and the content that
 * Current returns while one is installed and after. Settings and Log are shared by the tests, so
 * each sets or clears what it reads beforehand.
 */
#include "content/content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/storage/settings.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(VZ_SOURCE_DIR) / "assets";

TEST(Content, LoadsEveryTableOfTheAssetsOnceWithTheLinksOnTheConfiguredHost) {
  // The host has to be set before Load, which puts it into the links. Its trailing slash must not
  // double the one in the links.
  Settings::LoadText("[links]\nhost = \"http://127.0.0.1:9999/\"\n");
  Log::Clear();
  Content content = Content::Load(kAssets);
  // Puts the shared settings back so that the configured host does not reach later tests.
  Settings::LoadText("");
  // An empty log means that no row of the real tables was skipped.
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(content.catalog().rows().size(), 340u);
  EXPECT_EQ(content.titles().rows().size(), 75u);
  EXPECT_FALSE(content.christmasSongs().keys().empty());

  const DownloadLinks& links = content.links();
  EXPECT_EQ(links.size(), content.catalog().rows().size());
  const std::string prefix = "http://127.0.0.1:9999/uc?export=download&id=";
  for (const auto& row : content.catalog().rows()) {
    const std::string& link = links.Find(row.key);
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << row.key << ": " << link;
    // Find answers an unknown key with the fallback link, so this checks the form of the link: an
    // id of 33 characters after the prefix.
    EXPECT_EQ(link.size(), prefix.size() + 33) << row.key;
  }
  const std::string& fallback = links.Find("voskozarn");
  EXPECT_EQ(links.Find(std::nullopt), fallback);
  EXPECT_EQ(links.Find("not_a_sound"), fallback);
  EXPECT_EQ(links.Find("Epic"), fallback) << "exact and case-sensitive";
  EXPECT_NE(links.Find("epic"), fallback);
}

TEST(Content, TheChristmasSongsAreMusicKeysOfTheCatalog) {
  Content content = Content::Load(kAssets);
  for (const std::string& key : content.christmasSongs().keys()) {
    const CatalogRow* row = content.catalog().Find(key);
    ASSERT_NE(row, nullptr) << key;
    // Class 3 is the music class of the catalog.
    EXPECT_EQ(row->colourClass, 3) << key;
    EXPECT_TRUE(content.christmasSongs().Contains(key));
  }
  EXPECT_FALSE(content.christmasSongs().Contains("epic"));
}

TEST(Content, AFolderWithoutTablesLogsEachOnceAndLeavesThemEmpty) {
  test::TempDir dir;
  Log::SetEchoToStderr(false);
  Log::Clear();
  Content content = Content::Load(dir.path);
  EXPECT_TRUE(content.catalog().rows().empty());
  EXPECT_TRUE(content.titles().rows().empty());
  EXPECT_EQ(content.links().size(), 0u);
  EXPECT_TRUE(content.christmasSongs().keys().empty());
  EXPECT_TRUE(content.puzzleCards().faces().empty());
  EXPECT_EQ(Log::Lines().size(), 5u);
  for (const char* line : {"Sound catalog unavailable", "Unable to read music titles", "Download links unavailable",
                           "Christmas songs list unavailable", "Puzzle cards unavailable"})
    EXPECT_TRUE(Log::Contains(line)) << line;
}

TEST(Content, CurrentIsTheInstalledContentOrEmptyTables) {
  EXPECT_TRUE(Content::Current().catalog().rows().empty());
  {
    // The content is installed only within this block; once it ends, Current must be back to empty
    // tables.
    test::Installed<Content> installed{Content::Load(kAssets)};
    EXPECT_EQ(&Content::Current(), &*installed);
    EXPECT_NE(Content::Current().catalog().Find("epic"), nullptr);
  }
  EXPECT_EQ(Content::Current().catalog().Find("epic"), nullptr);
}

}  // namespace
}  // namespace vz
