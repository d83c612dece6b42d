// The logic of one frame of the soundboard with every sound button in it (no drawing), with the
// catalog as it is and ten times over (the frame must cost what is on screen, not what exists;
// target: under 10 us, and at most twice that with ten times the catalog), one favourites change
// with its commit to disk, a favourites-mode tap to its commit, and the star icons' fixed step over
// every sound button; one keystroke of the sound search to the redrawn list (target: under 2 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/sound_manager.h"
#include "bench/soundboard_bench_support.h"
#include "content/content.h"
#include "favorites/favourite_handler.h"
#include "menus/sound_search_panel.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "favorites/star_icon_handler.h"
#include "frontend/scene_drawing.h"

namespace {

// Argument: copies of the catalog.
void BM_MainSceneFrameLogic(benchmark::State& state) {
  vz::bench::Soundboard board(static_cast<int>(state.range(0)));
  auto frame = [&board] { board.Frame(); };  // one step of its own, for instruction counters to single out
  for (auto _ : state) frame();
  state.counters["buttons"] = static_cast<double>(vz::Content::Current().catalog().rows().size());
}

void BM_AddOrRemoveFavoritesWithCommit(benchmark::State& state) {
  vz::bench::Soundboard board;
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
  vz::bench::Soundboard board;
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
  vz::bench::Soundboard board;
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
  vz::bench::Soundboard board;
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
  vz::bench::Soundboard board;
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
  vz::bench::Soundboard board;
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
BENCHMARK(BM_MainSceneFrameLogic)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddOrRemoveFavoritesWithCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
