// What pending web requests cost a frame: the same frame with none and with ten requests waiting
// on a server that does not answer (the worker thread waits for them, the frame only pumps).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/stalling_server.h"
#include "platform/engine/engine.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/net/web_request.h"

namespace {

void Frames(benchmark::State& state) {
  const int pending = static_cast<int>(state.range(0));
  vz::bench::StallingServer stalling("/stall");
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
      requests.push_back(vz::WebRequest::Get(stalling.Url("/stall")));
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
