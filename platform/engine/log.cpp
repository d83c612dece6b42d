#include "platform/engine/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace vz {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  std::ofstream file;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

// Keeps a long-running app from growing without bound; tests never get near it.
constexpr std::size_t kMaxKeptLines = 20000;

void Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
  s.lines.push_back({level, std::string(text)});
  const char* tag = level == LogLevel::Error ? "error" : "info";
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
  if (s.file.is_open()) {
    s.file << '[' << tag << "] " << text << '\n';
    s.file.flush();
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogLine> Log::Lines() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.lines;
}

bool Log::Contains(std::string_view fragment) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  for (const auto& line : s.lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

void Log::SetFile(const std::filesystem::path& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetEchoToStderr(bool echo) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace vz
