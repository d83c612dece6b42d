#pragma once

#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vz::test {

// An HTTP server on 127.0.0.1 and a free port, on threads of its own, for the duration of a test.
// Handlers that stall wait on Hold() until the test (or the server's end) releases them.
template <class Server = httplib::Server>
class LocalServer {
 public:
  template <class... Args>
  explicit LocalServer(Args&&... args) : server_(std::forward<Args>(args)...) {
    // One request a connection: a kept-alive connection would hold stop() for its idle time-out.
    server_.set_keep_alive_max_count(1);
  }

  ~LocalServer() {
    Release();
    if (thread_.joinable()) {
      // stop() only reaches a server whose accept loop has begun.
      while (!server_.is_running()) std::this_thread::yield();
      server_.stop();
      thread_.join();
    }
  }

  Server& server() { return server_; }

  int Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    return port_;
  }

  std::string Url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Blocks a handler until Release.
  void Hold() {
    std::unique_lock lock(mutex_);
    ++held_;
    heldChanged_.notify_all();
    released_.wait(lock, [this] { return release_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }
  // Waits until a handler is held: the request has surely reached the server.
  void WaitUntilHeld(int count = 1) {
    std::unique_lock lock(mutex_);
    heldChanged_.wait(lock, [&] { return held_ >= count; });
  }

 private:
  Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_, heldChanged_;
  bool release_ = false;
  int held_ = 0;
};

}  // namespace vz::test
