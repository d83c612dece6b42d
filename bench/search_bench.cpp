// One keystroke of the sound search: the query as it grows letter by letter, filtered over the
// 340 sounds of the catalog, and over 3,400 made-up ones (labels of the same shape and length,
// some with accents) to show how it grows with the list. Targets: 2 ms and 10 ms a keystroke with
// the list redrawn; the filter is a small part of that.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/sound_catalog.h"
#include "content/sound_search.h"

namespace {

std::vector<vz::CatalogRow> AppRows() {
  std::string error;
  return vz::SoundCatalog::Load(std::filesystem::path(VZ_SOURCE_DIR) / "assets" / "catalog.tsv", error).rows();
}

// Ten of each row of the catalog, each with its own key and a label that differs in a word.
std::vector<vz::CatalogRow> SyntheticRows() {
  const char* words[] = {"Caf\xC3\xA9", "Bass", "Slap", "Pok\xC3\xA9mon", "Respect", "Epic", "M\xC3\xBCsik", "Nope",
                         "Review", "Wow"};
  std::vector<vz::CatalogRow> rows;
  for (int copy = 0; copy < 10; ++copy)
    for (vz::CatalogRow row : AppRows()) {
      row.key += "_" + std::to_string(copy);
      row.label += std::string("  ") + words[(copy + rows.size()) % 10];
      rows.push_back(std::move(row));
    }
  return rows;
}

// Typing "respect the bass" one letter at a time: each iteration is one keystroke.
void TypeQuery(benchmark::State& state, const std::vector<vz::CatalogRow>& rows) {
  const vz::SoundSearch search(rows);
  const std::string typed = "respect the bass";
  std::vector<std::size_t> matches;
  std::size_t letters = 0;
  for (auto _ : state) {
    letters = letters % typed.size() + 1;
    search.Find(std::string_view(typed).substr(0, letters), matches);
    benchmark::DoNotOptimize(matches.data());
  }
  state.counters["sounds"] = static_cast<double>(rows.size());
}

void BM_SearchKeystroke340(benchmark::State& state) { TypeQuery(state, AppRows()); }
BENCHMARK(BM_SearchKeystroke340)->Unit(benchmark::kMicrosecond);

void BM_SearchKeystroke3400(benchmark::State& state) { TypeQuery(state, SyntheticRows()); }
BENCHMARK(BM_SearchKeystroke3400)->Unit(benchmark::kMicrosecond);

// Folding the catalog once, when the search is made (at the scene's start).
void BM_SearchIndex340(benchmark::State& state) {
  const auto rows = AppRows();
  for (auto _ : state) benchmark::DoNotOptimize(vz::SoundSearch(rows).size());
}
BENCHMARK(BM_SearchIndex340)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
