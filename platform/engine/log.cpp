#include "platform/engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

namespace vz {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  std::filesystem::path path;
  std::ofstream file;
  std::uintmax_t fileBytes = 0;  // what the open file holds, so rotating needs no stat per line
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

// Opens the log for appending, never through a link and never blocking on a FIFO: only a regular
// file (new or existing) is written. The stream then opens that very file through /proc, as a
// stream cannot take a descriptor.
bool OpenAppending(std::ofstream& file, const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) file.open("/proc/self/fd/" + std::to_string(fd), std::ios::app);
  ::close(fd);
  return file.is_open();
}

// Keeps a long-running app from growing without bound; tests never get near it.
constexpr std::size_t kMaxKeptLines = 20000;

void OpenFile(LogState& s) {
  OpenAppending(s.file, s.path);
  std::error_code error;
  s.fileBytes = s.file.is_open() ? std::filesystem::file_size(s.path, error) : 0;
  if (error) s.fileBytes = 0;
}

// A full file becomes the one old file and a new one starts, so the log never holds much more
// than two files' worth.
void RotateIfFull(LogState& s, std::size_t nextBytes) {
  if (s.fileBytes == 0 || s.fileBytes + nextBytes <= Log::kRotateBytes) return;
  s.file.close();
  std::filesystem::path old = s.path;
  old += ".1";
  std::error_code error;
  std::filesystem::rename(s.path, old, error);
  OpenFile(s);
  if (error) s.fileBytes = 0;  // cannot rotate here: keep appending, and try again a file later
}

// Local wall-clock time to the millisecond, with the zone, so lines of runs and machines compare.
std::string Timestamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[32], zone[8], text[48];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  std::strftime(zone, sizeof zone, "%z", &local);
  std::snprintf(text, sizeof text, "%s.%03d %s", date, static_cast<int>(millis), zone);
  return text;
}

void Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
  s.lines.push_back({level, std::string(text)});
  std::string line = Timestamp() + (level == LogLevel::Error ? " [error] " : " [info] ");
  line.append(text);
  line += '\n';
  if (s.echo) std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.file.is_open()) {
    RotateIfFull(s, line.size());
    s.file << line;
    s.file.flush();
    s.fileBytes += line.size();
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
  bool opened = true;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.path = path;
    if (!path.empty()) OpenFile(s);
    opened = path.empty() || s.file.is_open();
  }
  if (!opened) Error("The log file " + path.string() + " cannot be written (not a regular file?); logging to standard error only");
}

void Log::SetEchoToStderr(bool echo) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace vz
