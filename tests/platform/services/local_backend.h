#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/backend_server.h"
#include "platform/engine/service.h"
#include "platform/net/web_client.h"
#include "tests/support/temp_dir.h"

namespace vz::test {

// The makers' backend with the shipped content, on 127.0.0.1 and a free port and a clock of the
// test's own, and a web client installed to reach it.
class LocalBackend {
 public:
  explicit LocalBackend(std::string adminToken = "") {
    backend::BackendOptions o;
    o.content = std::string(VZ_SOURCE_DIR) + "/assets/backend-content";
    o.database = (dir.path / "backend.db").string();
    o.threads = 8;
    o.databaseConnections = 2;
    o.keepAliveSeconds = 1;
    o.adminToken = std::move(adminToken);
    o.nowMs = [this] { return now.load(); };
    o.log = [](const std::string&) {};
    server = std::make_unique<backend::BackendServer>(std::move(o));
    base = "http://127.0.0.1:" + std::to_string(server->Start());
  }

  void Advance(double seconds) { now += static_cast<std::int64_t>(seconds * 1000); }

  TempDir dir;
  std::atomic<std::int64_t> now{1'750'000'000'000};
  std::unique_ptr<backend::BackendServer> server;
  std::string base;
  WebClient web;
  Service<WebClient>::Scope webInstalled{web};
};

}  // namespace vz::test
