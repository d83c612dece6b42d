/*
 * Simulates an HTTP peer that accepts requests but withholds replies: handlers block on a shared
 * flag, which the destructor sets before stopping the server and joining its thread.
 */
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace vz::bench {

// A server on 127.0.0.1 whose one route holds every request until the end of the run.
struct StallingServer {
  httplib::Server server;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  int port = 0;

  explicit StallingServer(const std::string& path) {
    // A held request occupies its worker, so 16 can stall at once and a 17th waits in the queue.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.Get(path, [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      released.wait(lock, [this] { return release; });
      res.set_content("late", "text/plain");
    });
    // Bound before the thread starts, so Url has the port once construction ends.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~StallingServer() {
    {
      std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
    while (!server.is_running()) std::this_thread::yield();
    // Handlers are released before this, since the listening thread waits for its workers and join
    // would otherwise hang.
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

}  // namespace vz::bench
