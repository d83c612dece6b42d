// From process start to the first interactive frame of the soundboard: the runtime comes up
// (folders, preferences, audio, build list), the start screen's tap loads "Loading Screen", which
// loads "MainScene" asynchronously on the real clock as a windowed run does. Drawing is not
// included (see render_bench). Audio goes to SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/app_runtime.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"

namespace {

void BM_StartToInteractiveMainScene(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto dir = std::filesystem::temp_directory_path() / "vz-startup-bench";
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    vz::CommandLine line;
    line.dataDir = (dir / "data").string();
    line.cacheDir = (dir / "cache").string();
    vz::AppRuntime runtime(line);
    runtime.Frame();  // the start screen
    vz::SceneManager::LoadScene("Loading Screen");
    int frames = 0;
    while (vz::SceneManager::ActiveSceneName() != "MainScene" && frames < 100000) {
      runtime.Frame();
      ++frames;
    }
    runtime.Frame();  // MainScene's Start: the first frame a tap can reach
    state.counters["frames"] = frames;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_StartToInteractiveMainScene)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
