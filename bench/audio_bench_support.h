#pragma once

// What the audio benchmarks share: opening a real (or SDL's dummy) device, spreading requests
// over the device's period, clocks, memory, a scratch folder, generated tracks, and the SDL2_mixer
// peer's figures for the same taps.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_system.h"

namespace vz::bench {

// As the app opens its device: the clips' rate, 256-frame buffers (5.8 ms).
constexpr int kRate = 44100;
constexpr int kBufferFrames = 256;

// The device of the given SDL driver (nullptr: SDL's choice), or nothing with the state skipped.
inline std::unique_ptr<AudioSystem> OpenDevice(const char* driver, benchmark::State& state,
                                               int bufferFrames = kBufferFrames) {
  if (driver)
    setenv("SDL_AUDIODRIVER", driver, 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  auto audio = std::make_unique<AudioSystem>();
  bool opened = audio->Open({.bufferFrames = bufferFrames, .sampleRate = kRate});
  unsetenv("SDL_AUDIODRIVER");
  if (!opened || audio->simulated()) {
    state.SkipWithError("no audio device opens here");
    return nullptr;
  }
  return audio;
}

// Taps come at any moment of the device's period, not just after a callback: wait a random part
// of a period before each request so the figures are not locked to the callback's phase.
inline void WaitRandomPhase(const AudioSystem& audio) {
  static std::mt19937 random(42);
  double periodSeconds = static_cast<double>(audio.bufferFrames()) / audio.sampleRate();
  std::uniform_real_distribution<double> phase(0, periodSeconds);
  std::this_thread::sleep_for(std::chrono::duration<double>(phase(random)));
}

// Percentiles of the measured delays in milliseconds, with the device's buffer length beside them.
inline void Report(benchmark::State& state, std::vector<double> ms, const AudioSystem& audio) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["max_ms"] = ms.back();
  state.counters["buffer_ms"] = 1000.0 * audio.bufferFrames() / audio.sampleRate();
  state.SetLabel(audio.backendName() + ", " + std::to_string(audio.sampleRate()) + " Hz");
}

inline std::int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A scratch folder for this run, removed when the program ends.
inline const std::filesystem::path& BenchFolder() {
  static const auto dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vz-audio-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  struct RemoveOnExit {
    ~RemoveOnExit() { std::filesystem::remove_all(dir); }
  };
  static RemoveOnExit removeOnExit;
  return dir;
}

// A tone with a little noise (so lossy encoders have something to encode), in any format.
inline bool WriteTone(const std::filesystem::path& path, double seconds, int channels, int rate, int format,
                      double hz) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const std::int64_t frames = static_cast<std::int64_t>(seconds * rate);
  std::vector<float> block(4096 * static_cast<std::size_t>(channels));
  std::uint32_t seed = 1;
  for (std::int64_t f = 0; f < frames;) {
    int n = static_cast<int>(std::min<std::int64_t>(4096, frames - f));
    for (int i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
      float v = 0.3f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(f + i) / rate)) + 0.05f * noise;
      for (int c = 0; c < channels; ++c) block[i * channels + c] = v;
    }
    sf_writef_float(file, block.data(), n);
    f += n;
  }
  return sf_close(file) == 0;
}

// SDL2_mixer's figures for taps on the same driver, rate and buffer (bench/peers/mixer_tap, in a
// process of its own, once per driver and buffer), as counters beside ours: peer_p50_ms and so on. Nothing
// when the peer was not built (libsdl2-mixer-dev missing) or its device did not open.
inline void ReportPeerTaps(benchmark::State& state, const char* driver, int bufferFrames = kBufferFrames) {
#ifdef VZ_PEER_MIXER_TAP
  static std::map<std::string, std::map<std::string, double>> byDriver;
  const std::string driverName = driver ? driver : "";
  const std::string key = driverName + "/" + std::to_string(bufferFrames);
  if (!byDriver.count(key)) {
    auto wav = BenchFolder() / "peer_tap.wav";
    WriteTone(wav, 0.05, 1, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 440);
    std::string command = (driver ? "SDL_AUDIODRIVER=" + driverName + " " : std::string("env -u SDL_AUDIODRIVER ")) +
                          VZ_PEER_MIXER_TAP + " '" + wav.string() + "' --rate " + std::to_string(kRate) + " --buffer " +
                          std::to_string(bufferFrames) + " --taps 200 2>/dev/null";
    auto& figures = byDriver[key];
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream words(line);
        std::string name, value;
        while (words >> name >> value) {
          char* end = nullptr;
          double number = std::strtod(value.c_str(), &end);
          if (end && *end == '\0') figures[name] = number;
        }
      }
      pclose(pipe);
    }
  }
  for (const char* name : {"p50_ms", "p99_ms", "max_ms"})
    if (byDriver[key].count(name)) state.counters[std::string("peer_") + name] = byDriver[key][name];
#else
  (void)state;
  (void)driver;
  (void)bufferFrames;
#endif
}

}  // namespace vz::bench
