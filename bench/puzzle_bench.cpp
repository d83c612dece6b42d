// The logic of one frame of the match-the-pair puzzle (no drawing), on its busiest level: the
// 20-card grid with a pair being checked, and the same frame with its draw list built.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "content/content.h"
#include "frontend/scene_drawing.h"
#include "games/puzzle/game2_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/service.h"
#include "platform/storage/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace {

// The puzzle scene with the services a run installs, on the manual clock, at its last level.
struct Puzzle {
  std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / "vz-puzzle-bench";
    std::filesystem::remove_all(path);
    vz::Paths::SetDataDir(path);
    vz::Paths::EnsureExist();
    return path;
  }();
  vz::AudioSystem audio;
  vz::Content content = vz::Content::Load(vz::Paths::AssetsDir());
  vz::Service<vz::Content>::Scope contentInstalled{content};
  vz::Service<vz::AudioSystem>::Scope audioInstalled{audio};
  vz::ManualClock* clock = new vz::ManualClock;
  std::unique_ptr<vz::Engine> engine = std::make_unique<vz::Engine>(std::unique_ptr<vz::Clock>(clock));
  vz::UiSystem ui{*engine};
  vz::Service<vz::UiSystem>::Scope uiInstalled{ui};

  Puzzle() {
    audio.Open({.simulated = true});
    engine->SetDeterministic(true);
    vz::RegisterBuildList();
    vz::SceneManager::LoadScene("Game2");
    Frames(3);
    vz::Scene& scene = *vz::SceneManager::GetActiveScene();
    // Straight to the third level, as its predecessor's end would show it.
    scene.Find("gameController1")->SetActive(false);
    scene.Find("startButton")->SetActive(false);
    scene.Find("gameController3")->SetActive(true);
    Frames(3);
  }
  ~Puzzle() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock->Advance(1.0 / 60);
      engine->Frame();
    }
  }
  // Two cards of the last level turned, their check under way (it lasts longer than any run).
  void TurnTwoCards() {
    vz::Scene& scene = *vz::SceneManager::GetActiveScene();
    auto* level = scene.Find("gameController3")->GetComponent<vz::Game2Controller>();
    for (int position : {0, 1}) {
      vz::EventSystem::QueueTap(engine->input(), level->btns[static_cast<std::size_t>(position)]->gameObject());
      Frames(1);
    }
  }
};

void BM_PuzzleFrameLogic(benchmark::State& state) {
  Puzzle puzzle;
  puzzle.TurnTwoCards();
  for (auto _ : state) {
    puzzle.clock->Advance(1e-9);  // a frame that moves time, but not past the check's second
    puzzle.engine->Frame();
  }
}

void BM_PuzzleFrameWithDrawList(benchmark::State& state) {
  Puzzle puzzle;
  puzzle.TurnTwoCards();
  vz::SceneDrawing drawing;
  for (auto _ : state) {
    puzzle.clock->Advance(1e-9);
    puzzle.engine->Frame();
    benchmark::DoNotOptimize(drawing.Build().Signature());
  }
}

}  // namespace

BENCHMARK(BM_PuzzleFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuzzleFrameWithDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
