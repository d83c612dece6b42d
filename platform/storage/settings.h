#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vz {

// The user's and makers' settings from config.toml (the addresses the app talks to, and the like).
// Keys are dotted paths ("links.host"). A missing file means every default holds; a malformed one
// (or one that is not a regular file, too large, or nested too deep) is reported once in the log and
// ignored as a whole.
class Settings {
 public:
  // Far above any real settings file; larger or deeper input is refused before parsing, since the
  // parser's recursion follows the nesting and the parts of a dotted key.
  static constexpr std::size_t kMaxBytes = 1u << 20;
  static constexpr int kMaxKeyParts = 64;
  static constexpr int kMaxNesting = 32;

  // Reads the file (Paths::ConfigFile() by default); replaces what was read before.
  static void Load(const std::filesystem::path& file);
  static void LoadText(std::string_view toml, std::string_view sourceName = "settings");
  static std::string GetString(std::string_view key, const std::string& defaultValue);
  // An integer or a floating-point value; anything else (absent, a text, NaN) gives the default.
  static double GetNumber(std::string_view key, double defaultValue);
};

}  // namespace vz
