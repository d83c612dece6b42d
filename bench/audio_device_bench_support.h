#pragma once

// What the audio benchmarks share: opening a real (or SDL's dummy) device, and spreading requests
// over the device's period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

#include "platform/audio/audio_system.h"

namespace vz::bench {

// The device of the given SDL driver (nullptr: SDL's choice), or nothing with the state skipped.
inline std::unique_ptr<AudioSystem> OpenDevice(const char* driver, benchmark::State& state) {
  if (driver)
    setenv("SDL_AUDIODRIVER", driver, 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  auto audio = std::make_unique<AudioSystem>();
  bool opened = audio->Open({.bufferFrames = 256, .sampleRate = 48000});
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

}  // namespace vz::bench
