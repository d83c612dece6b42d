/*
 * Checks that LoadOrCreate gives an installation one lasting identity: made at random on the first
 * call, written to a file for the owner alone, and read back unchanged after that. Anything else
 * found at the path is renamed with the ending .unreadable and replaced, with one log line. When
 * the file cannot be written there is no identity at all, so a caller never holds one that the
 * next run would not find.
 */
#include "platform/services/installation_identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

TEST(InstallationIdentity, IsMadeOnceAsRandomHexReadableByTheOwnerAloneAndKept) {
  test::TempDir dir;
  const fs::path file = dir.path / "games-identity.json";
  auto made = InstallationIdentity::LoadOrCreate(file);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->installation.size(), 32u);
  EXPECT_EQ(made->secret.size(), 64u);
  // Finds the first character that is not a lower-case hex digit; npos means there is none.
  EXPECT_EQ(made->secret.find_first_not_of("0123456789abcdef"), std::string::npos);
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  auto kept = InstallationIdentity::LoadOrCreate(file);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->installation, made->installation);
  EXPECT_EQ(kept->secret, made->secret);

  std::set<std::string> secrets;
  for (int i = 0; i < 20; ++i) secrets.insert(RandomHex(32));
  // A set drops duplicates, so 20 entries mean that all 20 values differ.
  EXPECT_EQ(secrets.size(), 20u);
}

// Whatever stands at the path is kept aside as it was, and a new identity takes its place.
TEST(InstallationIdentity, AnythingButAnIdentityIsKeptAsideAndANewOneMade) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> put;
  };
  // The JSON cases each have one flaw: broken syntax, a secret of 2 characters instead of 64, or
  // capitals in an otherwise proper installation. The others are not regular files; a plain
  // blocking open of the FIFO would wait for a writer and hang the test.
  const Case cases[] = {
      {"not JSON", [](const fs::path& f) { std::ofstream(f) << "{{{"; }},
      {"too short a secret", [](const fs::path& f) {
         std::ofstream(f) << R"({"installation": "0123456789abcdef0123456789abcdef", "secret": "ab"})";
       }},
      {"capital hex", [](const fs::path& f) {
         std::ofstream(f) << R"({"installation": "0123456789ABCDEF0123456789ABCDEF", "secret": ")" << std::string(64, 'a')
                          << "\"}";
       }},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a link", [](const fs::path& f) { fs::create_symlink("/etc/hostname", f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path file = dir.path / "games-identity.json";
    c.put(file);
    // Cleared after the setup, so the single line counted below comes from LoadOrCreate.
    Log::Clear();
    auto id = InstallationIdentity::LoadOrCreate(file);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->secret.size(), 64u);
    // symlink_status does not follow links, so the moved link is found itself, whether or not its
    // target exists.
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path / "games-identity.json.unreadable")));
    EXPECT_EQ(Log::Lines().size(), 1u);
    auto again = InstallationIdentity::LoadOrCreate(file);
    ASSERT_TRUE(again);
    // The replacement was written to the path, so a second load reads it instead of making
    // another.
    EXPECT_EQ(again->secret, id->secret);
  }
}

TEST(InstallationIdentity, NoneWhenItCannotBeKept) {
  test::TempDir dir;
  std::ofstream(dir.path / "data") << "a file where the data folder should be";
  Log::Clear();
  EXPECT_FALSE(InstallationIdentity::LoadOrCreate(dir.path / "data" / "games-identity.json"));
  EXPECT_TRUE(Log::Contains("cannot be written"));
}

}  // namespace
}  // namespace vz
