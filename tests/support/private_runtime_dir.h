#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace vz::test {

// A private runtime folder (mode 0700, a short path as the session's is) standing in for
// $XDG_RUNTIME_DIR while it lives.
struct PrivateRuntimeDir {
  std::filesystem::path path;
  PrivateRuntimeDir() {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved = old;
    char name[] = "/tmp/vz-run-XXXXXX";
    if (::mkdtemp(name)) path = name;
    EXPECT_FALSE(path.empty());
    ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
  }
  ~PrivateRuntimeDir() {
    ::chmod(path.c_str(), 0700);
    std::filesystem::remove_all(path);
    if (saved) {
      ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
  PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;

  std::optional<std::string> saved;
};

}  // namespace vz::test
