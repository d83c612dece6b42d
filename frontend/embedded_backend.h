#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vz {

namespace backend {
class BackendServer;
}

// The makers' backend run inside the app, so that a first start has leaderboards, achievements,
// news, memes and push with no set-up and no network: the same server as voskozarn-backend, on
// 127.0.0.1 and a free port, with its database in the data folder and the shipped content.
class EmbeddedBackend {
 public:
  struct Options {
    std::filesystem::path content;   // the content folder (assets/backend-content)
    std::filesystem::path database;  // its SQLite file
    std::string publicUrl;           // the base of its picture addresses; empty: its own address
    // Milliseconds since 1970 as the server sees them; null: the system clock. A headless run
    // passes its simulated clock, so sessions and rate limits follow the script, not the machine.
    const std::atomic<std::int64_t>* nowMs = nullptr;
  };

  // Starts it; when it cannot start (content or database unusable, no port), says why in the log
  // and base() stays empty, so every online feature finds itself offline.
  explicit EmbeddedBackend(const Options& options);
  ~EmbeddedBackend();  // stops: waiting push polls are answered, idle connections dropped
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

  // "http://127.0.0.1:PORT", or empty when it did not start.
  const std::string& base() const { return base_; }

 private:
  std::unique_ptr<backend::BackendServer> server_;
  std::string base_;
};

}  // namespace vz
