#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vz::backend {

// How a backend runs: what it serves, where it keeps its state, and its limits. The defaults suit
// one machine; the command line and the settings file change them.
struct BackendOptions {
  std::filesystem::path content;                   // the content folder
  std::string database = "voskozarn-backend.db";   // a SQLite file, or postgresql://...
  std::string adminToken;  // empty: admin requests are refused
  std::string publicUrl;   // the address "{base}" stands for; empty: taken from each request's Host
  int threads = 64;                 // requests served at once (a waiting push poll holds one)
  int databaseConnections = 16;
  std::size_t maxBodyBytes = 16 * 1024;
  int keepAliveSeconds = 5;  // an idle connection is kept this long (and holds a thread); Stop waits for it
  std::int64_t sessionSeconds = 24 * 60 * 60;
  double writeBurst = 60, writesPerSecond = 10;           // per installation
  double addressBurst = 60, addressPerSecond = 2;         // sign-ins and registrations per address
  double remoteConfigBurst = 3, remoteConfigIntervalSeconds = 60;  // per installation
  int pushMaxWaitSeconds = 25;
  int pushMaxWaiting = 32;  // polls waiting at once; keep well below `threads`
  bool accessLog = false;   // one line per request: method, path, status (never headers or bodies)

  std::function<std::int64_t()> nowMs;            // wall-clock milliseconds; empty: the system clock
  std::function<void(const std::string&)> log;    // empty: standard error
};

}  // namespace vz::backend
