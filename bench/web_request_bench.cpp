// What pending web requests cost a frame: the same frame with none and with ten requests waiting
// on a server that does not answer (the worker thread waits for them, the frame only pumps).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/net/web_request.h"

namespace {

// A server on 127.0.0.1 whose one route holds every request until the end of the run.
struct StallingServer {
  httplib::Server server;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  int port = 0;

  StallingServer() {
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      released.wait(lock, [this] { return release; });
      res.set_content("late", "text/plain");
    });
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
    server.stop();
    thread.join();
  }
};

void Frames(benchmark::State& state) {
  const int pending = static_cast<int>(state.range(0));
  StallingServer stalling;
  vz::WebClient client;
  vz::Service<vz::WebClient>::Scope installed(client);
  auto* clock = new vz::ManualClock;
  {
    vz::Engine engine{std::unique_ptr<vz::Clock>(clock)};
    vz::PumpWebClientEachFrame(engine, client);
    vz::SceneManager::AddToBuild("Bench", [](vz::SceneLoadContext& c) { c.scene().CreateObject("root"); });
    vz::SceneManager::LoadScene("Bench");
    engine.Frame();
    std::vector<vz::WebRequest> requests;
    for (int i = 0; i < pending; ++i) {
      requests.push_back(vz::WebRequest::Get("http://127.0.0.1:" + std::to_string(stalling.port) + "/stall"));
      requests.back().Send();
    }
    for (auto _ : state) {
      clock->Advance(1.0 / 60);
      engine.Frame();
    }
    state.counters["pending"] = client.pending();
  }
}

}  // namespace

BENCHMARK(Frames)->Arg(0)->Arg(10)->ArgName("requests");
BENCHMARK_MAIN();
