#include "content/download_links.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace vz {
namespace {

TEST(DownloadLinks, MalformedTablesAreRefused) {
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
