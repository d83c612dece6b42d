// The logic of one frame of the soundboard with every sound button in it (no drawing), and one
// favourites change with its commit to disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "content/content.h"
#include "favorites/favourite_handler.h"
#include "frontend/scene_drawing.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_folders.h"
#include "platform/engine/engine.h"
#include "platform/engine/service.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/toast_service.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace {

// The soundboard with the services a run installs, on the manual clock.
struct Soundboard {
  std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / "vz-main-scene-bench";
    std::filesystem::remove_all(path);
    vz::Paths::SetDataDir(path);
    vz::Paths::EnsureExist();
    return path;
  }();
  vz::PreferencesStore store{dir / "preferences.db"};
  vz::ToastService toasts;
  vz::AudioSystem audio;
  vz::ClipFolders clipFolders;
  vz::Content content = vz::Content::Load(vz::Paths::AssetsDir());
  vz::Service<vz::PreferencesStore>::Scope storeInstalled{store};
  vz::Service<vz::Content>::Scope contentInstalled{content};
  vz::Service<vz::ToastService>::Scope toastsInstalled{toasts};
  vz::Service<vz::AudioSystem>::Scope audioInstalled{audio};
  vz::Service<vz::ClipFolders>::Scope clipFoldersInstalled{clipFolders};
  vz::ManualClock* clock = new vz::ManualClock;
  std::unique_ptr<vz::Engine> engine = std::make_unique<vz::Engine>(std::unique_ptr<vz::Clock>(clock));
  vz::UiSystem ui{*engine};
  vz::Service<vz::UiSystem>::Scope uiInstalled{ui};

  Soundboard() {
    audio.Open({.simulated = true});
    engine->SetDeterministic(true);
    vz::RegisterBuildList();
    vz::SceneManager::LoadScene("MainScene");
    for (int i = 0; i < 120; ++i) Frame();  // started, welcome sound over, settled
  }
  ~Soundboard() {
    engine.reset();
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

// What an idle window spends per frame to learn that nothing changed on screen: the frame's draw
// list and its signature.
void BM_FrameSignature(benchmark::State& state) {
  Soundboard board;
  vz::SceneDrawing drawing;
  for (auto _ : state) benchmark::DoNotOptimize(drawing.Build().Signature());
}

}  // namespace

BENCHMARK(BM_FrameSignature)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddOrRemoveFavoritesWithCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
