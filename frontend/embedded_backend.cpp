#include "frontend/embedded_backend.h"

#include <csignal>
#include <stdexcept>

#include "backend/backend_server.h"
#include "platform/engine/log.h"

namespace vz {

EmbeddedBackend::EmbeddedBackend(const Options& options) {
  backend::BackendOptions o;
  o.content = options.content;
  o.database = options.database.string();
  o.publicUrl = options.publicUrl;
  // One user's app: a few threads are plenty, and a short keep-alive lets the app end at once.
  o.threads = 8;
  o.databaseConnections = 2;
  o.keepAliveSeconds = 1;
  o.pushMaxWaiting = 4;
  // The limits that guard a public service would only get in the way of the one local player.
  o.writeBurst = 1000;
  o.writesPerSecond = 200;
  o.addressBurst = 1000;
  o.addressPerSecond = 100;
  if (options.nowMs) o.nowMs = [clock = options.nowMs] { return clock->load(); };
  o.log = [](const std::string& line) { Log::Error("Backend: " + line); };
  // A client that hangs up while the server writes would otherwise end the whole app.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    server_ = std::make_unique<backend::BackendServer>(std::move(o));
    base_ = "http://127.0.0.1:" + std::to_string(server_->Start("127.0.0.1", 0));
    Log::Info("Embedded backend on " + base_);
  } catch (const std::exception& e) {
    server_.reset();
    Log::Error(std::string("The embedded backend cannot start: ") + e.what());
  }
}

EmbeddedBackend::~EmbeddedBackend() {
  if (server_) server_->Stop();
}

}  // namespace vz
