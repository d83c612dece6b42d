// What a user feels of the soundboard's audio, measured through SoundManager: a tap's PlaySFX to
// the first output buffer holding the effect (beside SDL2_mixer's tap on the same device
// settings), a music button's PlayBoardMusic to the first buffer of a three-minute track, and the
// memory of a started SoundManager with every clip listed and every start kept.
// The audio layer's own figures (StartVoice without a scene) are bench/audio_bench.cpp's.
// Run with SDL_AUDIODRIVER unset for a real device (skipped where none opens); the dummy driver
// runs everywhere, paced like a device.
#include <benchmark/benchmark.h>

#include "bench/audio_bench_support.h"
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "audio/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/service.h"
#include "platform/storage/paths.h"

namespace {

using vz::bench::OpenDevice;
using vz::bench::WaitRandomPhase;
using vz::bench::Report;
using vz::bench::NowNanos;
using vz::bench::ResidentMegabytes;
using vz::bench::BenchFolder;
using vz::bench::ReportPeerTaps;

using vz::AudioSystem;
using vz::SoundManager;


// A three-minute stereo OGG track, as long as the longest a user could add.
bool WriteTrack(const std::filesystem::path& path) {
  return vz::bench::WriteTone(path, 180, 2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 110);
}

// A soundboard scene on its own engine: SoundManager with its effect and music sources.
struct Board {
  explicit Board(const std::filesystem::path& assets)
      : engine(std::make_unique<vz::ManualClock>()) {
    engine.SetDeterministic(true);
    vz::Paths::SetAssetsDir(assets);
    vz::SceneManager::AddToBuild("MainScene", [this](vz::SceneLoadContext& c) {
      auto& root = c.scene().CreateObject("SoundManager");
      manager = &root.AddComponent<SoundManager>();
      manager->sfxSource = &root.AddChild("sfxSource").AddComponent<vz::AudioSource>();
      manager->musicSource = &root.AddChild("musicSource").AddComponent<vz::AudioSource>();
    });
    vz::SceneManager::LoadScene("MainScene");
    engine.Frame();
    engine.Frame();  // SoundManager starts
  }

  vz::Engine engine;
  SoundManager* manager = nullptr;
};

// From the request to the first output buffer holding the source's play, in seconds.
template <class Request>
double TimeToFirstBuffer(AudioSystem& audio, const vz::AudioSource& source, Request request) {
  WaitRandomPhase(audio);
  int64_t start = NowNanos();
  request();
  if (!source.voice().valid()) return -1;
  int64_t first = 0;
  while ((first = audio.GetVoiceStatus(source.voice()).firstOutputNanos) == 0) std::this_thread::yield();
  return static_cast<double>(first - start) / 1e9;
}

// First, while the process is fresh: a started SoundManager over the app's clip folders.
void BM_StartedSoundManagerMemory(benchmark::State& state) {
  double before = 0, started = 0, kept = 0, startMs = 0;
  std::size_t clips = 0;
  for (auto _ : state) {
    before = ResidentMegabytes();
    int64_t t0 = NowNanos();
    Board board(std::filesystem::path(VZ_SOURCE_DIR) / "assets");
    int64_t t1 = NowNanos();
    started = ResidentMegabytes();
    for (auto* list : {&board.manager->audioClips, &board.manager->audioMusics})
      for (auto& [key, clip] : *list) clip->StartAt(vz::bench::kRate);
    kept = ResidentMegabytes();
    clips = board.manager->audioClips.size() + board.manager->audioMusics.size();
    startMs = static_cast<double>(t1 - t0) / 1e6;
    state.SetIterationTime(static_cast<double>(t1 - t0) / 1e9);
  }
  state.counters["clips"] = static_cast<double>(clips);
  state.counters["scene_start_ms"] = startMs;
  state.counters["rss_before_MB"] = before;
  state.counters["rss_started_MB"] = started;
  state.counters["rss_all_started_MB"] = kept;
}

// A tap on an effect button, with the effects decoded by the start's preload.
void BM_PlaySFXToFirstBuffer(benchmark::State& state, const char* driver) {
  auto audio = OpenDevice(driver, state);
  if (!audio) return;
  vz::Service<AudioSystem>::Scope installed(*audio);
  Board board(std::filesystem::path(VZ_SOURCE_DIR) / "assets");
  std::vector<std::string> keys;
  for (auto& [key, clip] : board.manager->audioClips) {
    clip->StartAt(audio->sampleRate());  // as the start's preload leaves them
    keys.push_back(key);
  }
  std::vector<double> ms;
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& key = keys[(next++ * 37) % keys.size()];
    double seconds = TimeToFirstBuffer(*audio, *board.manager->sfxSource, [&] { board.manager->PlaySFX(key); });
    if (seconds < 0) {
      state.SkipWithError(("effect " + key + " did not play").c_str());
      return;
    }
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000);
  }
  Report(state, ms, *audio);
  state.counters["underruns"] = static_cast<double>(audio->underruns());
  ReportPeerTaps(state, driver);
}

// A music button: a three-minute track streamed from its file.
void BM_PlayBoardMusicToFirstBuffer(benchmark::State& state, const char* driver) {
  static const auto assets = [] {
    auto dir = BenchFolder() / "assets";
    std::filesystem::create_directories(dir / "Audio" / "Sounds");
    std::filesystem::create_directories(dir / "Audio" / "Musics");
    WriteTrack(dir / "Audio" / "Musics" / "three_minutes.ogg");
    return dir;
  }();
  auto audio = OpenDevice(driver, state);
  if (!audio) return;
  vz::Service<AudioSystem>::Scope installed(*audio);
  Board board(assets);
  std::vector<double> ms;
  for (auto _ : state) {
    double seconds =
        TimeToFirstBuffer(*audio, *board.manager->musicSource, [&] { board.manager->PlayBoardMusic("three_minutes"); });
    if (seconds < 0) {
      state.SkipWithError("the track did not play");
      return;
    }
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000);
  }
  Report(state, ms, *audio);
  state.counters["underruns"] = static_cast<double>(audio->underruns());
}

BENCHMARK(BM_StartedSoundManagerMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaySFXToFirstBuffer, dummy, "dummy")->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaySFXToFirstBuffer, device, nullptr)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayBoardMusicToFirstBuffer, dummy, "dummy")
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayBoardMusicToFirstBuffer, device, nullptr)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vz::Log::SetEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
