#include <gtest/gtest.h>

#include "favorites/sound_catalog.h"
#include "platform/storage/settings.h"
#include "sharing/download_links.h"

namespace vz {
namespace {

TEST(DownloadLinks, EveryCatalogKeyHasALinkOnTheConfiguredHost) {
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

TEST(DownloadLinks, MalformedTablesAndSettingsAreRefused) {
  std::string error;
  EXPECT_EQ(DownloadLinks::Parse("key\tlink\nepic\thttp://elsewhere/x\n", "h", error).size(), 0u);
  EXPECT_FALSE(error.empty()) << "a link must start with the host placeholder";
  error.clear();
  EXPECT_EQ(DownloadLinks::Parse("key\tlink\nepic\t{host}/uc?id=1\n", "h", error).size(), 0u);
  EXPECT_NE(error.find("fallback"), std::string::npos);
  error.clear();
  auto ok = DownloadLinks::Parse("key\tlink\nvoskozarn\t{host}/uc?id=2\n", "https://files.example", error);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(ok.Find("anything"), "https://files.example/uc?id=2");

  Settings::LoadText("links = [broken", "config.toml");
  EXPECT_EQ(Settings::GetString("links.host", "default"), "default");
}

}  // namespace
}  // namespace vz
