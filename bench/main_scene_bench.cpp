// The logic of one frame of the soundboard with every sound button in it (no drawing), and one
// favourites change with its commit to disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "favorites/favourite_handler.h"
#include "frontend/frame_signature.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/toast_service.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace {

struct Soundboard {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vz-main-scene-bench";
  std::unique_ptr<vz::PreferencesStore> store;
  vz::ToastService toasts;
  vz::AudioSystem audio;
  vz::ManualClock* clock = new vz::ManualClock;
  std::unique_ptr<vz::Engine> engine;

  Soundboard() {
    std::filesystem::remove_all(dir);
    vz::Paths::SetDataDir(dir);
    vz::Paths::EnsureExist();
    store = std::make_unique<vz::PreferencesStore>(dir / "preferences.db");
    vz::PlayerPrefs::Use(store.get());
    audio.Open({.simulated = true});
    engine = std::make_unique<vz::Engine>(std::unique_ptr<vz::Clock>(clock));
    engine->SetDeterministic(true);
    vz::UiSystem::Install(*engine);
    vz::RegisterBuildList();
    vz::SceneManager::LoadScene("MainScene");
    for (int i = 0; i < 120; ++i) Frame();  // started, welcome sound over, settled
  }
  ~Soundboard() {
    engine.reset();
    vz::PlayerPrefs::Use(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
  void Frame() {
    clock->Advance(1.0 / 60);
    engine->Frame();
  }
};

void BM_MainSceneFrameLogic(benchmark::State& state) {
  Soundboard board;
  for (auto _ : state) board.Frame();
}

void BM_AddOrRemoveFavoritesWithCommit(benchmark::State& state) {
  Soundboard board;
  auto* favorites = vz::FindObjectOfType<vz::FavouriteHandler>();
  if (!favorites) {
    state.SkipWithError("no favourites list in the soundboard");
    return;
  }
  for (auto _ : state) favorites->AddOrRemoveFavorites("epic");  // adds, removes, adds...
}

// What an idle window spends per frame to learn that nothing changed on screen.
void BM_FrameSignature(benchmark::State& state) {
  Soundboard board;
  for (auto _ : state) benchmark::DoNotOptimize(vz::FrameSignature());
}

}  // namespace

BENCHMARK(BM_FrameSignature)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddOrRemoveFavoritesWithCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
