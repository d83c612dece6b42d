#pragma once

// Helpers for the save-file tests: a fresh data folder per test, whole-file reads and writes, and
// a record with every field away from its initial value.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>

#include "app/save_game.h"
#include "platform/engine/log.h"
#include "platform/storage/paths.h"
#include "tests/app/nrbf_test_streams.h"

namespace vz::test {

// A new, empty data folder for the running test, removed afterwards.
class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("vz-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Paths::SetDataDir(dir_);
    Log::SetEchoToStderr(false);
    Log::Clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path SaveFile() const { return dir_ / "playerdata"; }
  std::filesystem::path KeptFile() const { return dir_ / "playerdata.unreadable"; }

 private:
  std::filesystem::path dir_;
};

inline std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Member n of the file holds n * 1000 + 7, every flag is true and every text names its field.
inline SaveGame Distinct() {
  SaveGame save;
  ForEachField(save, [](std::string_view name, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::int32_t>) field = FilePosition(name) * 1000 + 7;
    else if constexpr (std::is_same_v<T, bool>) field = true;
    else field = std::string(name) + " text";
  });
  return save;
}

}  // namespace vz::test
