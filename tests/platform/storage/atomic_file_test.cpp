#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vz {
namespace {

TEST(WriteFileAtomically, ReplacesTheContentOrSaysWhyNot) {
  test::TempDir dir;
  std::ofstream(dir.path / "file") << "";
  std::filesystem::create_directory(dir.path / "folder");
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  struct Case {
    const char* name;
    std::filesystem::path target;
    int error;  // 0: written
  };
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
      EXPECT_EQ(error, std::error_condition(c.error, std::generic_category())) << error.message();
      EXPECT_FALSE(std::filesystem::exists(c.target.string() + ".tmp"));
    } else {
      EXPECT_FALSE(error);
      EXPECT_EQ(ReadWholeFile(c.target), bytes);
    }
  }
}

TEST(AtomicFile, ReplacesTheWholeContentAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  auto file = dir.path / "playerdata";
  std::vector<std::uint8_t> first(1000, 1), second = {9, 8, 7};
  ASSERT_TRUE(WriteFileAtomically(file, first));
  ASSERT_TRUE(WriteFileAtomically(file, second));
  EXPECT_EQ(ReadWholeFile(file), second);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "playerdata.tmp"));
  EXPECT_FALSE(WriteFileAtomically(dir.path / "missing-folder" / "x", second));
  EXPECT_FALSE(ReadWholeFile(dir.path / "nothing"));
  EXPECT_FALSE(ReadWholeFile(file, 2)) << "larger than allowed";
}

}  // namespace
}  // namespace vz
