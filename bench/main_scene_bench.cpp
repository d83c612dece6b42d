// The logic of one frame of the soundboard with every sound button in it (no drawing), one
// favourites change with its commit to disk, a favourites-mode tap to its commit, and the star
// icons' fixed step over every sound button.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "content/content.h"
#include "audio/sound_manager.h"
#include "favorites/favourite_handler.h"
#include "menus/sound_search_panel.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "favorites/star_icon_handler.h"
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

// Every sound button's star, as if all the lists were open at once.
std::vector<vz::StarIconHandler*> AllStars() {
  std::vector<vz::StarIconHandler*> stars;
  for (const auto& root : vz::SceneManager::GetActiveScene()->roots()) root->GetComponentsInChildren(stars);
  return stars;
}

// One fixed step of every star with the favourites unchanged since the last: what nearly every
// step costs.
void BM_StarIconsFixedStep(benchmark::State& state) {
  Soundboard board;
  auto* favorites = vz::FindObjectOfType<vz::FavouriteHandler>();
  for (int i = 0; i < 20; ++i) favorites->AddOrRemoveFavorites(vz::Content::Current().catalog().rows()[i * 7].key);
  auto stars = AllStars();
  for (auto* star : stars) star->FixedUpdate();
  for (auto _ : state)
    for (auto* star : stars) star->FixedUpdate();
  state.counters["buttons"] = static_cast<double>(stars.size());
}

// The step right after a change: every star copies the 29 keys and walks them.
void BM_StarIconsFixedStepAfterAChange(benchmark::State& state) {
  Soundboard board;
  auto* favorites = vz::FindObjectOfType<vz::FavouriteHandler>();
  for (int i = 0; i < 20; ++i) favorites->AddOrRemoveFavorites(vz::Content::Current().catalog().rows()[i * 7].key);
  auto stars = AllStars();
  for (auto _ : state) {
    state.PauseTiming();
    favorites->LoadFavorites();  // the slots as they were, under a new version
    state.ResumeTiming();
    for (auto* star : stars) star->FixedUpdate();
  }
  state.counters["buttons"] = static_cast<double>(stars.size());
}

// A tap on a sound with favourites mode on, through the mode routing, to the slots' commit.
void BM_FavoritesModeTapToCommit(benchmark::State& state) {
  Soundboard board;
  auto* favorites = vz::FindObjectOfType<vz::FavouriteHandler>();
  auto* sounds = vz::FindObjectOfType<vz::SoundManager>();
  if (!favorites || !sounds) {
    state.SkipWithError("no favourites or sound library in the soundboard");
    return;
  }
  favorites->ToggleFavoritesButton();
  for (auto _ : state) sounds->PlaySFX("epic");  // adds, removes, adds...
}

// One keystroke of the sound search to the redrawn screen: the query grows a letter (the field's
// change runs the search over the 340 sounds and shows or hides each result), the layout places
// the results, and the frame's draw list is built, as a window draws it.
void BM_SearchKeystrokeToRedrawnList(benchmark::State& state) {
  Soundboard board;
  auto* search = vz::FindObjectOfType<vz::SoundSearchPanel>();
  if (!search || !search->searchField) {
    state.SkipWithError("no sound search in the soundboard");
    return;
  }
  search->Open();
  vz::SceneDrawing drawing;
  const std::string typed = "slap";
  std::size_t letters = 0;
  for (auto _ : state) {
    letters = letters % typed.size() + 1;
    search->searchField->SetText(typed.substr(0, letters));
    vz::Layout::Update();
    benchmark::DoNotOptimize(drawing.Build().Signature());
  }
  state.counters["results"] = static_cast<double>(search->entries.size());
}

}  // namespace

BENCHMARK(BM_StarIconsFixedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StarIconsFixedStepAfterAChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FavoritesModeTapToCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSignature)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystrokeToRedrawnList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddOrRemoveFavoritesWithCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
