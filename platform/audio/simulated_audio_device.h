#pragma once

#include <cstdint>
#include <vector>

namespace vz {

class Mixer;

// The backend without a device. It plays on the engine's clock: before the main thread looks at
// or changes a voice, the mixer is run, unheard, up to the engine's unscaled time, so a 2-second
// clip stops 2 seconds of engine time after it started. Tests can instead pull the samples
// themselves (Render), through the same mixer code that the device callback runs.
class SimulatedAudioDevice {
 public:
  SimulatedAudioDevice(Mixer& mixer, int bufferFrames);

  // The next `frames` stereo frames after those already rendered.
  int Render(float* out, int frames);
  // Renders, unheard, up to the engine's unscaled time; nothing when rendering is ahead of it.
  void CatchUp();
  // Hands the queued commands to the mixer without advancing.
  void ApplyCommands();
  int64_t position() const { return position_; }

 private:
  Mixer& mixer_;
  std::vector<float> scratch_;
  int64_t position_ = 0;  // frames rendered so far
  // The engine time followed: frame segmentFrame_ was at segmentTime_. A clock that goes back
  // (a new engine) starts a new segment.
  bool following_ = false;
  double segmentTime_ = 0;
  double lastTime_ = 0;
  int64_t segmentFrame_ = 0;
};

}  // namespace vz
