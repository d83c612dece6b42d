#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vz::test {

// A text file's lines, without their newlines; none for a missing file.
inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vz::test
