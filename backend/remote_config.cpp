/*
 * Serves a file of key and text pairs as JSON, with an ETag so that unchanged values need not be
 * sent again. Fetch first charges the caller's rate limit, then under the mutex reloads the file
 * if its time changed and copies the text. The address is filled in and the ETag computed on that
 * copy, outside the lock.
 */
#include "backend/remote_config.h"

#include "backend/api_error.h"
#include "backend/content_table.h"
#include "backend/credentials.h"

namespace vz::backend {

namespace {

std::string ReadValues(const std::filesystem::path& file) {
  nlohmann::json json = ReadContentJson(file);
  if (!json.is_object()) throw std::runtime_error(file.string() + ": expected an object of key to text");
  nlohmann::json values = nlohmann::json::object();
  for (auto& [key, value] : json.items()) {
    if (value.is_string()) {
      values[key] = value;
    } else if (value.is_array()) {
      // ["a", "b"] becomes "a,b", and an empty list an empty text.
      std::string joined;
      for (const auto& part : value) {
        if (!part.is_string()) throw std::runtime_error(file.string() + ": " + key + ": a list holds texts only");
        if (!joined.empty()) joined += ",";
        joined += part.get<std::string>();
      }
      values[key] = joined;
    } else {
      throw std::runtime_error(file.string() + ": " + key + ": a value is a text or a list of texts");
    }
  }
  return values.dump();
}

// The search resumes after the inserted text, so a replacement containing the pattern cannot loop.
// The pattern must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

RemoteConfig::RemoteConfig(std::filesystem::path file, double burst, double intervalSeconds, Logger log)
    : file_(std::move(file)), log_(std::move(log)), throttle_(burst, intervalSeconds > 0 ? 1.0 / intervalSeconds : 1e9) {
  // The time is taken before the contents, so an edit between the two calls is noticed by the next
  // Reload.
  loadedTime_ = std::filesystem::last_write_time(file_);
  values_ = ReadValues(file_);
}

// Call with mutex_ held. A file that is missing for now leaves the values as they are.
void RemoteConfig::Reload() {
  std::error_code ec;
  auto time = std::filesystem::last_write_time(file_, ec);
  if (ec || time == loadedTime_) return;
  // Recorded before parsing, so a broken edit is logged once and not on every fetch.
  loadedTime_ = time;
  try {
    values_ = ReadValues(file_);
  } catch (const std::exception& e) {
    if (log_) log_(std::string("Remote values kept as they were: ") + e.what());
  }
}

RemoteConfig::Answer RemoteConfig::Fetch(const std::string& who, const std::string& base,
                                         const std::string& ifNoneMatch, std::int64_t nowMs) {
  if (int wait = throttle_.Take(who, nowMs)) throw ApiError(429, "fetched too often", wait);
  Answer answer;
  {
    std::lock_guard lock(mutex_);
    Reload();
    answer.body = values_;
  }
  // The base is JSON-escaped like the text around it.
  std::string escaped = nlohmann::json(base).dump();
  // Drops the quotes that dump adds, since the placeholder already stands inside a JSON string.
  ReplaceAll(answer.body, "{base}", escaped.substr(1, escaped.size() - 2));
  // Hashed after the replacement, so different base addresses give different ETags.
  answer.etag = "\"" + Credentials::Hash(answer.body).substr(0, 32) + "\"";
  if (ifNoneMatch == answer.etag || ifNoneMatch == "*") {
    answer.status = 304;
    answer.body.clear();
  }
  return answer;
}

}  // namespace vz::backend
