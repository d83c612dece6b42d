/*
 * Runs the atomic write and the bounded read against real files, folders, links and FIFOs in a
 * temporary folder made for each test. A test sets up what stands at a path, calls the write or
 * read, then checks the result from outside through small helpers that read the bytes, the
 * permission bits and the sorted names in the folder. The name lists catch leftover temporary
 * files, whatever they are called. The read cases pair an expected problem with an expected file
 * kind, since following a link changes the first and not the second.
 */
#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, the
// same as an empty file.
std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat reports on a link itself, not on what it points to. On failure the result is ~0u, which no
// value masked with 0777 can equal, so a missing file fails every comparison with a mode.
unsigned Mode(const fs::path& file) {
  struct stat info;
  return ::lstat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : ~0u;
}

// Directory iteration has no specified order, so the names are sorted before they are compared
// with a fixed list.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFileAtomically, ReplacesTheContentOrSaysWhyNot) {
  test::TempDir dir;
  // The unnamed stream is destroyed at the end of the statement, so the file is closed before the
  // next step uses it.
  std::ofstream(dir.path / "file") << "";
  std::filesystem::create_directory(dir.path / "folder");
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  struct Case {
    const char* name;
    std::filesystem::path target;
    int error;  // 0: written
  };
  // Three targets must fail, each with its own errno value; only "saved" may be added to the
  // folder.
  const Case cases[] = {
      {"in a folder", dir.path / "saved", 0},
      {"in a missing folder", dir.path / "missing" / "saved", ENOENT},
      {"below a regular file", dir.path / "file" / "saved", ENOTDIR},
      {"over a folder", dir.path / "folder", EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code error;
    EXPECT_EQ(WriteFileAtomically(c.target, bytes, &error), c.error == 0);
    if (c.error) {
      // Comparing with a generic condition matches by meaning, so an error code from the system
      // category with the same errno also counts as equal.
      EXPECT_EQ(error, std::error_condition(c.error, std::generic_category())) << error.message();
    } else {
      EXPECT_FALSE(error);
      EXPECT_EQ(ReadWholeFile(c.target), bytes);
    }
  }
  // A failed write leaves no temporary file behind, whatever name it had.
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"file", "folder", "saved"}));
}

TEST(AtomicFile, ReplacesTheWholeContentAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  auto file = dir.path / "playerdata";
  // The first content is far longer than the second: 1000 bytes against 3. Overwriting in place
  // without truncating would leave 997 old bytes behind and fail the comparison.
  std::vector<std::uint8_t> first(1000, 1), second = {9, 8, 7};
  ASSERT_TRUE(WriteFileAtomically(file, first));
  ASSERT_TRUE(WriteFileAtomically(file, second));
  EXPECT_EQ(ReadWholeFile(file), second);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1)
      << "no temporary file is left beside it";
  EXPECT_FALSE(WriteFileAtomically(dir.path / "missing-folder" / "x", second));
  EXPECT_FALSE(ReadWholeFile(dir.path / "nothing"));
  // The file now holds 3 bytes, one more than the limit of 2. An oversized file gives no result at
  // all, not its first 2 bytes.
  EXPECT_FALSE(ReadWholeFile(file, 2)) << "larger than allowed";
}

// Links standing where the write goes, as another user could leave them in a shared folder, must
// not make the write land in the file they point to.
TEST(AtomicFile, WritesThroughNoLinkInTheFolder) {
  test::TempDir dir;
  const fs::path victim = dir.path / "victim";
  const fs::path target = dir.path / "playerdata";
  const Bytes bytes = {'n', 'e', 'w'};
  const struct {
    const char* what;
    fs::path link;
  } cases[] = {
      {"a link at the old fixed temporary name", dir.path / "playerdata.tmp"},
      {"a link at the target itself", target},
  };
  for (const auto& c : cases) {
    // The previous round leaves a regular file here, and create_symlink fails on a name that
    // exists, which would stop the second case.
    fs::remove(target);
    // Written anew for each case, so that each one starts from the same known content.
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, c.link);
    ASSERT_TRUE(WriteFileAtomically(target, bytes)) << c.what;
    EXPECT_EQ(Content(victim), "precious") << c.what;
    EXPECT_EQ(Content(target), "new") << c.what;
    EXPECT_EQ(KindOfFile(target), FileKind::Regular) << c.what << ": the link is replaced, not followed";
    // This removes the link itself, never the file it points to. In the second case the name is
    // the target, so it removes the file just written there.
    fs::remove(c.link);
  }
}

TEST(AtomicFile, KeepsThePermissionsOfTheFileItReplaces) {
  test::TempDir dir;
  const fs::path target = dir.path / "playerdata";
  // With the common umask 022, creating a file with 0666 gives 0644, so 0664 can only come from
  // setting the mode explicitly. With 0400 the old file is not writable by its owner, yet
  // replacing it by rename needs write permission on the folder, not on the file.
  for (unsigned mode : {0600u, 0640u, 0664u, 0400u}) {
    fs::remove(target);
    std::ofstream(target) << "old";
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(WriteFileAtomically(target, Bytes{1, 2}));
    EXPECT_EQ(Mode(target), mode) << std::oct << mode;
  }
  fs::remove(target);
  // The umask can only be read by setting it, so it is changed and put back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_TRUE(WriteFileAtomically(target, Bytes{1}));
  // With umask 022 this expects 0644, with 077 it expects 0600.
  EXPECT_EQ(Mode(target), 0644u & ~mask) << "a new file as before";
}

TEST(AtomicFile, APrivateFileIsTheOwnersAloneNewOrReplacingAWiderOne) {
  test::TempDir dir;
  const fs::path target = dir.path / "secret.json";
  ASSERT_TRUE(WritePrivateFileAtomically(target, Bytes{1}));
  EXPECT_EQ(Mode(target), 0600u);
  // Unlike the plain write, the private one does not carry over the old mode: wider modes are
  // narrowed, and 0400 becomes 0600 too.
  for (unsigned mode : {0644u, 0666u, 0400u}) {
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(WritePrivateFileAtomically(target, Bytes{2, 3}));
    EXPECT_EQ(Mode(target), 0600u) << std::oct << mode;
    EXPECT_EQ(Content(target), std::string("\x02\x03"));
  }
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"secret.json"});
}

TEST(AtomicFile, LeavesNoTemporaryFileWhenTheRenameFails) {
  test::TempDir dir;
  // A file cannot be renamed over a folder, so the write has to fail although the parent folder is
  // writable.
  fs::create_directories(dir.path / "a folder" / "inside");
  EXPECT_FALSE(WriteFileAtomically(dir.path / "a folder", Bytes{1}));
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"a folder"});
}

// What stands at a path decides whether it is read; nothing may block on a FIFO or read a device.
TEST(ReadWholeFile, ReadsOnlyRegularFilesAndSaysWhyNot) {
  test::TempDir dir;
  std::ofstream(dir.path / "file") << "content";
  fs::create_symlink(dir.path / "file", dir.path / "link");
  fs::create_directory(dir.path / "folder");
  ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
  // "content" is 7 bytes long, so a limit of 7 reads it and a limit of 6 is too small: the limit
  // is inclusive. A link that is followed reads well, but its kind is still Other, because the
  // kind describes what stands at the path itself.
  const struct {
    fs::path path;
    Links links;
    std::size_t maxBytes;
    ReadProblem problem;
    FileKind kind;
  } cases[] = {
      {dir.path / "file", Links::Refuse, 100, ReadProblem::None, FileKind::Regular},
      {dir.path / "file", Links::Refuse, 7, ReadProblem::None, FileKind::Regular},
      {dir.path / "file", Links::Refuse, 6, ReadProblem::TooLarge, FileKind::Regular},
      {dir.path / "link", Links::Follow, 100, ReadProblem::None, FileKind::Other},
      {dir.path / "link", Links::Refuse, 100, ReadProblem::NotRegularFile, FileKind::Other},
      {dir.path / "folder", Links::Follow, 100, ReadProblem::NotRegularFile, FileKind::Other},
      {dir.path / "fifo", Links::Follow, 100, ReadProblem::NotRegularFile, FileKind::Other},
      {"/dev/zero", Links::Follow, 100, ReadProblem::NotRegularFile, FileKind::Other},
      {dir.path / "missing", Links::Follow, 100, ReadProblem::Missing, FileKind::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string() + (c.links == Links::Refuse ? " refusing links" : ""));
    // No case expects Failed, so the call must set the problem itself, to None on success as well.
    ReadProblem problem = ReadProblem::Failed;
    auto bytes = ReadWholeFile(c.path, c.maxBytes, c.links, &problem);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(bytes.has_value(), c.problem == ReadProblem::None);
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "content");
    }
    EXPECT_EQ(KindOfFile(c.path), c.kind);
  }
  // Files whose size says nothing (those of /proc) are still read to their end, within the limit.
  EXPECT_TRUE(ReadWholeFile("/proc/self/status", 1 << 20).has_value());
  // The size reported for such a file is 0, so only the bytes actually read can show that it
  // exceeds 10.
  EXPECT_FALSE(ReadWholeFile("/proc/self/status", 10).has_value());
}

}  // namespace
}  // namespace vz
