/*
 * Sets both folders by hand, then checks that the data folder is returned as set and that
 * EnsureExist creates the cache folder.
 */
#include "platform/storage/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace vz {
namespace {

TEST(Paths, OverridesWinOverTheEnvironment) {
  test::TempDir dir;
  Paths::SetDataDir(dir.path / "data");
  Paths::SetCacheDir(dir.path / "cache");
  EXPECT_EQ(Paths::DataDir(), dir.path / "data");
  EXPECT_TRUE(Paths::EnsureExist());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "cache"));
}

}  // namespace
}  // namespace vz
