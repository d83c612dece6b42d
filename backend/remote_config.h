#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "backend/rate_limiter.h"

namespace vz::backend {

// The remote values of the content folder's remote-config.json: an object of key to text (a list
// of texts is joined with ","), where "{base}" stands for the backend's public address. The file is
// read again when it changes, so the makers edit the news on a running server; a broken edit
// keeps the last good values and is logged. Each installation may fetch `burst` times at once and
// once more per interval; beyond that the answer is 429 with Retry-After.
class RemoteConfig {
 public:
  using Logger = std::function<void(const std::string&)>;
  // Throws std::runtime_error when the file cannot be read at start.
  RemoteConfig(std::filesystem::path file, double burst, double intervalSeconds, Logger log);

  struct Answer {
    int status = 200;  // 200, or 304 when the caller's ETag is current
    std::string body;
    std::string etag;
  };
  // Throws ApiError 429 when `who` fetches too often.
  Answer Fetch(const std::string& who, const std::string& base, const std::string& ifNoneMatch, std::int64_t nowMs);

 private:
  void Reload();

  std::filesystem::path file_;
  Logger log_;
  RateLimiter throttle_;
  std::mutex mutex_;
  std::filesystem::file_time_type loadedTime_{};
  std::string values_;  // the JSON text with "{base}" still in it
};

}  // namespace vz::backend
