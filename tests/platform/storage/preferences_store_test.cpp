#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/preferences_store.h"

namespace vz {
namespace {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("vz-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(PreferencesStore, DefaultsKindsAndPersistenceAcrossReopen) {
  TempDir dir;
  auto file = dir.path / "preferences.db";
  {
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("Font1"), 0);
    EXPECT_EQ(store.GetString("Name1"), "");
    EXPECT_EQ(store.GetInt("Font1", 7), 7);
    store.SetInt("Font1", 60);
    store.SetString("Text1", "Learn To  Respect  The  Bass");
    store.SetString("Name1", "");
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
    EXPECT_EQ(store.GetInt("Text1"), 0) << "a text read as an integer gives the default";
  }  // closing commits
  PreferencesStore reopened(file);
  EXPECT_EQ(reopened.GetInt("Font1"), 60);
  EXPECT_EQ(reopened.GetString("Text1"), "Learn To  Respect  The  Bass");
  EXPECT_TRUE(reopened.HasKey("Name1"));
  EXPECT_FALSE(reopened.HasKey("Gone"));
}

TEST(PreferencesStore, ChangesOfOneFrameCommitInOneTransaction) {
  TempDir dir;
  PreferencesStore store(dir.path / "preferences.db");
  for (int i = 1; i <= 29; ++i) store.SetString("Name" + std::to_string(i), "key" + std::to_string(i));
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(store.commitCount(), 1);
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(store.commitCount(), 1) << "nothing pending, nothing written";
}

TEST(PreferencesStore, AnUnopenableFileLeavesAWorkingInMemoryStore) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "a-folder.db");
  PreferencesStore store(dir.path / "a-folder.db");
  EXPECT_FALSE(store.persistent());
  store.SetInt("x", 3);
  EXPECT_EQ(store.GetInt("x"), 3);
  EXPECT_FALSE(store.Commit());
}

}  // namespace
}  // namespace vz
