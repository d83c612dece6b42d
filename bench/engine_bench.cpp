// What the engine costs per frame when nothing happens: an empty scene, and one with as many idle
// components as the soundboard's buttons.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/engine.h"

namespace {

class Idle : public vz::Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

void RunFrames(benchmark::State& state, int components) {
  auto* clock = new vz::ManualClock;
  vz::Engine engine{std::unique_ptr<vz::Clock>(clock)};
  vz::SceneManager::AddToBuild("Bench", [components](vz::SceneLoadContext& c) {
    auto& root = c.scene().CreateObject("root");
    for (int i = 0; i < components; ++i) root.AddChild("o").AddComponent<Idle>();
  });
  vz::SceneManager::LoadScene("Bench");
  engine.Frame();
  for (auto _ : state) {
    clock->Advance(1.0 / 60);
    engine.Frame();
  }
}

void BM_IdleFrameEmptyScene(benchmark::State& state) { RunFrames(state, 0); }
void BM_IdleFrame400Components(benchmark::State& state) { RunFrames(state, 400); }

}  // namespace

BENCHMARK(BM_IdleFrameEmptyScene);
BENCHMARK(BM_IdleFrame400Components);
BENCHMARK_MAIN();
