#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The diagnostics log: plain lines at two levels, to standard error and a log file, each with
// its local time. Safe to call from any thread.
class Log {
 public:
  // The file is renamed to "<name>.1" (replacing the older one) before it would grow past this.
  static constexpr std::uintmax_t kRotateBytes = 1u << 20;

  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Lines logged since the start or the last Clear, for tests and the automation runner.
  static std::vector<LogLine> Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();

  // Appends to the file from here on; an empty path closes it.
  static void SetFile(const std::filesystem::path& path);
  static void SetEchoToStderr(bool echo);
};

}  // namespace vz
