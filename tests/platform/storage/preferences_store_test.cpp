#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/storage/preferences_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iterator>

#include "platform/engine/log.h"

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

long Errors() {
  long n = 0;
  for (const auto& line : Log::Lines()) n += line.level == LogLevel::Error;
  return n;
}

// A store as the favourites leave it: 29 names, labels and numbers, committed and closed.
void Fill(const std::filesystem::path& file) {
  PreferencesStore store(file);
  for (int i = 1; i <= 29; ++i) {
    store.SetString("Name" + std::to_string(i), "key" + std::to_string(i));
    store.SetString("Text" + std::to_string(i), "Label  " + std::to_string(i));
    store.SetInt("Font" + std::to_string(i), 40 + i);
  }
}

std::string Content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Overwrite(const std::filesystem::path& file, std::size_t at, std::size_t count) {
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  io.seekp(static_cast<std::streamoff>(at));
  io << std::string(count, '\xA5');
}

// Another process's connection, holding the database's lock until it ends: the whole file
// (exclusive locking), or the right to write (a write transaction).
struct LockHolder {
  sqlite3* db = nullptr;
  LockHolder(const std::filesystem::path& file, bool wholeFile) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const char* sql = wholeFile ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM preferences WHERE key = '';"
                                : "BEGIN IMMEDIATE; DELETE FROM preferences WHERE key = '';";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  }
  ~LockHolder() { sqlite3_close(db); }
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
  Log::Clear();
  PreferencesStore store(dir.path / "no such folder" / "preferences.db");
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.condition(), PreferencesStore::Condition::Unavailable);
  EXPECT_EQ(Errors(), 1);
  store.SetInt("x", 3);
  EXPECT_EQ(store.GetInt("x"), 3);
  EXPECT_FALSE(store.Commit());
}

// A damaged database, or something other than a regular file at its path, is not read as an empty
// store: one error line, the damage kept aside as it is, and a fresh store that works. With
// read-only access (the tools) nothing is moved and the damage is reported.
TEST(PreferencesStore, DamageIsKeptAsideAndAFreshStoreStarts) {
  using Condition = PreferencesStore::Condition;
  TempDir dir;
  const auto file = dir.path / "preferences.db";
  const auto kept = dir.path / "preferences.db.unreadable";
  const auto elsewhere = dir.path / "elsewhere.db";
  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"the header overwritten", [&] { Overwrite(file, 0, 32); }},
      {"a page of the table overwritten", [&] { Overwrite(file, 4096 + 8, 64); }},
      {"the last page's header overwritten", [&] { Overwrite(file, std::filesystem::file_size(file) - 4096, 64); }},
      {"a FIFO", [&] { std::filesystem::remove(file), ::mkfifo(file.c_str(), 0600); }},
      {"a folder", [&] { std::filesystem::remove(file), std::filesystem::create_directory(file); }},
      {"a link to a database elsewhere", [&] { std::filesystem::rename(file, elsewhere), std::filesystem::create_symlink(elsewhere, file); }},
      {"a link beside it as its journal", [&] { std::filesystem::create_symlink(elsewhere, dir.path / "preferences.db-wal"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) std::filesystem::remove_all(entry.path());
    Fill(file);
    ASSERT_GE(std::filesystem::file_size(file), 3 * 4096u);
    c.damage();
    const std::string elsewhereBefore = Content(elsewhere);
    const auto kind = std::filesystem::symlink_status(file).type();
    const std::string damaged = kind == std::filesystem::file_type::regular ? Content(file) : "";

    Log::Clear();
    {
      PreferencesStore reading(file, PreferencesStore::Access::ReadOnly);
      EXPECT_EQ(reading.condition(), Condition::Damaged);
      EXPECT_EQ(reading.GetString("Name1"), "");
      EXPECT_EQ(Errors(), 1);
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(kept))) << "read-only access moves nothing";
    }
    Log::Clear();
    {
      PreferencesStore store(file);
      EXPECT_EQ(store.condition(), Condition::Recovered) << store.conditionText();
      EXPECT_EQ(Errors(), 1);
      EXPECT_TRUE(store.persistent());
      EXPECT_FALSE(store.HasKey("Name1"));
      store.SetString("Name1", "fresh");
      EXPECT_TRUE(store.Commit());
    }
    EXPECT_EQ(std::filesystem::symlink_status(kept).type(), kind) << "kept as it was";
    if (!damaged.empty()) {
      EXPECT_EQ(Content(kept), damaged);
    }
    EXPECT_EQ(Content(elsewhere), elsewhereBefore) << "nothing written through a link";
    PreferencesStore reopened(file);
    EXPECT_EQ(reopened.condition(), Condition::Ok);
    EXPECT_EQ(reopened.GetString("Name1"), "fresh");
  }
}

// Another process holding the database is waited for (the busy timeout; none here, so that the
// test does not wait) and then reported, not taken for an empty store; once free it reads again.
TEST(PreferencesStore, ALockedDatabaseIsReportedAndCommitsWaitForIt) {
  TempDir dir;
  const auto file = dir.path / "preferences.db";
  Fill(file);
  {
    LockHolder other(file, true);
    Log::Clear();
    PreferencesStore store(file, PreferencesStore::Access::ReadWrite, 0);
    EXPECT_EQ(store.condition(), PreferencesStore::Condition::Locked);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(Errors(), 1);
    PreferencesStore reading(file, PreferencesStore::Access::ReadOnly, 0);
    EXPECT_EQ(reading.condition(), PreferencesStore::Condition::Locked);
  }
  PreferencesStore store(file, PreferencesStore::Access::ReadWrite, 0);
  ASSERT_EQ(store.condition(), PreferencesStore::Condition::Ok);
  EXPECT_EQ(store.GetString("Name29"), "key29");

  // Taken while the app runs: the commit fails at once (the frame does not wait), once logged,
  // and succeeds when the other lets go.
  store.SetInt("Font1", 99);
  Log::Clear();
  {
    LockHolder other(file, false);
    EXPECT_FALSE(store.Commit());
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(store.HasPendingChanges());
  }
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(PreferencesStore(file, PreferencesStore::Access::ReadOnly).GetInt("Font1"), 99);
}

// A database that cannot be written (its file and folder read-only) is read all the same. Run in
// a child process that, started as root, gives up root first: root may write anything.
TEST(PreferencesStore, AReadOnlyDatabaseIsRead) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const auto file = dir.path / "preferences.db";
  Fill(file);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.path.c_str(), 0555), 0);
  auto readAsAnotherUser = [&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
    for (auto access : {PreferencesStore::Access::ReadWrite, PreferencesStore::Access::ReadOnly}) {
      PreferencesStore store(file, access);
      const bool read = store.GetString("Name7") == "key7" && store.GetInt("Font29") == 69;
      const auto expected = access == PreferencesStore::Access::ReadWrite ? PreferencesStore::Condition::ReadOnly
                                                                         : PreferencesStore::Condition::Ok;
      if (!read || store.condition() != expected) {
        std::fprintf(stderr, "not read: %s\n", store.conditionText().c_str());
        std::_Exit(1);
      }
      store.SetInt("Font1", 1);
      if (store.Commit()) std::_Exit(2);
    }
    std::_Exit(0);
  };
  EXPECT_EXIT(readAsAnotherUser(), ::testing::ExitedWithCode(0), "");
  ::chmod(dir.path.c_str(), 0755);
}

}  // namespace
}  // namespace vz
