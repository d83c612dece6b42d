// The player record's per-frame save work. The record runs it on every frame of every scene, so
// the common case, nothing changed since the last frame, must stay well under the frame budget
// (target: under 5 microseconds), however long its texts.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/nrbf_writer.h"
#include "app/player_prefs_manager.h"
#include "platform/engine/log.h"
#include "platform/storage/paths.h"

namespace {

// A record as a long-used install has it: counters up, news and a memes list cached.
void Fill(vz::PlayerPrefsManager& prefs) {
  prefs.soundCounter = 1234;
  prefs.totalDaysPlayed = 87;
  prefs.bestScore = 64;
  prefs.lastDay = "06/11";
  prefs.newsTitle = "New sounds this week";
  prefs.newsText = std::string(600, 'n');
  prefs.oldNewsText = std::string(550, 'o');
  prefs.newsPicture = "https://example.org/news/picture-of-the-week.png";
  std::string memes;
  for (int i = 0; i < 120; ++i) memes += "https://example.org/memes/meme" + std::to_string(i) + ".jpg,";
  prefs.tempMemeContainer = memes;
}

class SaveFolder {
 public:
  SaveFolder() : dir_(std::filesystem::temp_directory_path() / ("vz-save-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    vz::Paths::SetDataDir(dir_);
    vz::Log::SetEchoToStderr(false);
  }
  ~SaveFolder() { std::filesystem::remove_all(dir_); }

 private:
  std::filesystem::path dir_;
};

// Update with nothing changed: no encoding, no write. Argument: the length of the news text; a
// 15 MB text must cost no more than a short one, since texts not assigned since are compared by
// identity.
void BM_SaveUnchanged(benchmark::State& state) {
  SaveFolder folder;
  vz::PlayerPrefsManager prefs;
  prefs.Awake();
  Fill(prefs);
  prefs.newsText = std::string(static_cast<std::size_t>(state.range(0)), 'n');
  prefs.Update();  // the one write
  for (auto _ : state) prefs.Update();
}
BENCHMARK(BM_SaveUnchanged)->Arg(600)->Arg(15 << 20)->Unit(benchmark::kMicrosecond);

// For comparison, what a frame costs that encodes the record and compares the bytes with the
// file's, as a check by content would: it grows with the texts.
void BM_EncodeAndCompare(benchmark::State& state) {
  vz::PlayerPrefsManager prefs;
  Fill(prefs);
  prefs.newsText = std::string(static_cast<std::size_t>(state.range(0)), 'n');
  std::vector<std::uint8_t> file, bytes;
  vz::NrbfWriter::Write(prefs, file);
  for (auto _ : state) {
    bytes.clear();
    vz::NrbfWriter::Write(prefs, bytes);
    benchmark::DoNotOptimize(bytes == file);
  }
}
BENCHMARK(BM_EncodeAndCompare)->Arg(600)->Arg(15 << 20)->Unit(benchmark::kMicrosecond);

// The encoding alone, into a reused buffer.
void BM_EncodeRecord(benchmark::State& state) {
  vz::PlayerPrefsManager prefs;
  Fill(prefs);
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    bytes.clear();
    vz::NrbfWriter::Write(prefs, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["file bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodeRecord)->Unit(benchmark::kMicrosecond);

// A frame that changed a counter: the atomic replace with its flush to disk. Bound by the disk.
void BM_SaveChanged(benchmark::State& state) {
  SaveFolder folder;
  vz::PlayerPrefsManager prefs;
  prefs.Awake();
  Fill(prefs);
  for (auto _ : state) {
    ++prefs.soundCounter;
    prefs.Update();
  }
}
BENCHMARK(BM_SaveChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
