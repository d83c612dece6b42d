#pragma once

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

// The diagnostics log: plain lines at two levels, to standard error and a log file.
// Safe to call from any thread.
class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Lines logged since the start or the last Clear, for tests and the automation runner.
  static std::vector<LogLine> Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();

  static void SetFile(const std::filesystem::path& path);  // empty path closes the file
  static void SetEchoToStderr(bool echo);
};

}  // namespace vz
