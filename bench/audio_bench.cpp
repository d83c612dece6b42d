// What a user hears of the audio layer: how soon a tap sounds (beside SDL2_mixer playing a WAV on
// the same device settings), how soon a long track starts, and what listing the app's clips and
// keeping their starts costs in memory. Run with SDL_AUDIODRIVER unset for a real device
// (skipped where none opens); the dummy driver runs everywhere, paced like a device.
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

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/engine/log.h"

namespace {

using vz::bench::OpenDevice;
using vz::bench::WaitRandomPhase;
using vz::bench::Report;
using vz::bench::NowNanos;
using vz::bench::ResidentMegabytes;
using vz::bench::BenchFolder;
using vz::bench::WriteTone;
using vz::bench::ReportPeerTaps;

using vz::AudioClip;
using vz::AudioSystem;


// A tap: from the play request to the first output buffer that holds the clip's samples. The
// clip is an effect as the app ships them (Vorbis, mono, 1.5 s), listed and preloaded: its start
// is in memory, the rest streams from the file.
void BM_TapToFirstBuffer(benchmark::State& state, const char* driver, int bufferFrames) {
  static const auto effect = [] {
    auto path = BenchFolder() / "effect.ogg";
    WriteTone(path, 1.5, 1, vz::bench::kRate, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 330);
    return path;
  }();
  auto audio = OpenDevice(driver, state, bufferFrames);
  if (!audio) return;
  auto clip = AudioClip::Deferred("effect", effect);
  if (!clip->StartAt(audio->sampleRate())) {
    state.SkipWithError("the effect did not load");
    return;
  }
  vz::VoiceHandle voice;
  std::vector<double> ms;
  for (auto _ : state) {
    WaitRandomPhase(*audio);
    int64_t start = NowNanos();
    voice = audio->StartVoice(clip, false, 1, voice);
    int64_t first = 0;
    while ((first = audio->GetVoiceStatus(voice).firstOutputNanos) == 0) std::this_thread::yield();
    double seconds = static_cast<double>(first - start) / 1e9;
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000);
  }
  Report(state, ms, *audio);
  state.counters["underruns"] = static_cast<double>(audio->underruns());
  ReportPeerTaps(state, driver, bufferFrames);
}

// A three-minute streamed track: from the play request to the first output buffer holding it,
// its kept start while the decoder thread opens the file. The clip has been measured before, as
// after a preload; cold_p50_ms adds reading it and its start on first use (on the main thread).
void BM_StreamedTrackToFirstBuffer(benchmark::State& state, const char* driver) {
  static const auto track = [] {
    auto path = BenchFolder() / "three_minutes.ogg";
    WriteTone(path, 180, 2, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 220);
    return path;
  }();
  auto audio = OpenDevice(driver, state);
  if (!audio) return;
  vz::VoiceHandle voice;
  auto playOnce = [&](const std::shared_ptr<AudioClip>& clip, double* callMs) -> double {
    WaitRandomPhase(*audio);
    int64_t start = NowNanos();
    voice = audio->StartVoice(clip, false, 1, voice);
    int64_t returned = NowNanos();
    if (!voice.valid()) return -1;
    int64_t first = 0;
    while ((first = audio->GetVoiceStatus(voice).firstOutputNanos) == 0) std::this_thread::yield();
    if (callMs) *callMs = static_cast<double>(returned - start) / 1e6;
    return static_cast<double>(first - start) / 1e9;
  };

  std::vector<double> cold;
  for (int i = 0; i < 20; ++i) cold.push_back(playOnce(AudioClip::Deferred("three_minutes", track), nullptr) * 1000);
  auto clip = AudioClip::Load(track);
  if (!clip || !clip->streamed()) {
    state.SkipWithError("the track did not load as a stream");
    return;
  }
  std::vector<double> ms, callMs;
  for (auto _ : state) {
    double call = 0;
    double seconds = playOnce(clip, &call);
    if (seconds < 0) {
      state.SkipWithError("the track did not play");
      return;
    }
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000);
    callMs.push_back(call);
  }
  Report(state, ms, *audio);
  std::sort(callMs.begin(), callMs.end());
  std::sort(cold.begin(), cold.end());
  state.counters["play_call_p50_ms"] = callMs[callMs.size() / 2];
  state.counters["cold_p50_ms"] = cold[cold.size() / 2];
  state.counters["underruns"] = static_cast<double>(audio->underruns());
}

// Listing the app's two clip folders at start, then keeping every start as a preload would.
void BM_ListAllClips(benchmark::State& state) {
  auto assets = std::filesystem::path(VZ_SOURCE_DIR) / "assets" / "Audio";
  auto sounds = assets / "Sounds", musics = assets / "Musics";
  std::error_code ec;
  if (std::filesystem::is_empty(sounds, ec) || ec) {
    // No clips made yet: as many made-up ones as the app ships.
    sounds = BenchFolder() / "Sounds";
    musics = BenchFolder() / "Musics";
    std::filesystem::create_directories(sounds);
    std::filesystem::create_directories(musics);
    for (int i = 0; i < 340; ++i)
      WriteTone(sounds / ("sound_" + std::to_string(i) + ".ogg"), 1.5, 1, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                200 + i);
    for (int i = 0; i < 75; ++i)
      WriteTone(musics / ("music_" + std::to_string(i) + ".ogg"), 40, 1, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                100 + i);
    state.SetLabel("generated clips");
  } else {
    state.SetLabel("assets/Audio");
  }

  double before = ResidentMegabytes(), listed = 0, started = 0, listMs = 0, startMs = 0;
  std::size_t count = 0;
  for (auto _ : state) {
    vz::ClipLibrary effects, music;
    int64_t t0 = NowNanos();
    effects.Scan(sounds);
    music.Scan(musics);
    int64_t t1 = NowNanos();
    listed = ResidentMegabytes();
    effects.LoadAll(vz::bench::kRate);
    music.LoadAll(vz::bench::kRate);
    int64_t t2 = NowNanos();
    started = ResidentMegabytes();
    count = effects.size() + music.size();
    listMs = static_cast<double>(t1 - t0) / 1e6;
    startMs = static_cast<double>(t2 - t1) / 1e6;
    state.SetIterationTime(static_cast<double>(t1 - t0) / 1e9);
  }
  state.counters["clips"] = static_cast<double>(count);
  state.counters["list_ms"] = listMs;
  state.counters["rss_before_MB"] = before;
  state.counters["rss_listed_MB"] = listed;
  state.counters["start_all_ms"] = startMs;
  state.counters["rss_all_started_MB"] = started;
}

BENCHMARK_CAPTURE(BM_TapToFirstBuffer, dummy, "dummy", 256)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TapToFirstBuffer, dummy_128, "dummy", 128)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TapToFirstBuffer, device, nullptr, 256)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StreamedTrackToFirstBuffer, dummy, "dummy")
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StreamedTrackToFirstBuffer, device, nullptr)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAllClips)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vz::Log::SetEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
