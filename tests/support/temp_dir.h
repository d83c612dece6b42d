#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace vz::test {

// A fresh folder for one test, removed afterwards.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static int made = 0;  // several in one test stay apart
    path = std::filesystem::temp_directory_path() /
           ("vz-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()) +
            (made++ ? "-" + std::to_string(made) : ""));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace vz::test
