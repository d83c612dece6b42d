/*
 * Runs the mixer against the engine's clock instead of a sound card. CatchUp turns elapsed time
 * into a target frame and pulls chunks through Render into a scratch buffer. Both share position_,
 * so frames a caller pulls itself count as played.
 */
#include "platform/audio/simulated_audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace vz {

SimulatedAudioDevice::SimulatedAudioDevice(Mixer& mixer, int bufferFrames)
    : mixer_(mixer), scratch_(static_cast<std::size_t>(std::max(bufferFrames, Mixer::kBlockFrames)) * 2) {}

int SimulatedAudioDevice::Render(float* out, int frames) {
  if (frames <= 0) return 0;
  mixer_.Render(out, frames, true);
  position_ += frames;
  return frames;
}

void SimulatedAudioDevice::ApplyCommands() { mixer_.Render(nullptr, 0, true); }

void SimulatedAudioDevice::CatchUp() {
  if (!Service<Engine>::Get()) return;
  double now = Time::UnscaledTime();
  if (!following_ || now < lastTime_) {
    following_ = true;
    segmentTime_ = now;
    segmentFrame_ = position_;
  }
  lastTime_ = now;
  // Measured from the segment's start, so rounding never adds up: at 48000 Hz, 0.5 s into a
  // segment begun at frame 1000, the target is 25000.
  int64_t target = segmentFrame_ + std::llround((now - segmentTime_) * mixer_.sampleRate());
  if (target <= position_) return;

  ApplyCommands();
  if (!mixer_.Busy()) {
    // Silence needs no mixing.
    position_ = target;
    return;
  }
  const int chunk = static_cast<int>(scratch_.size() / 2);
  while (position_ < target) {
    int n = static_cast<int>(std::min<int64_t>(chunk, target - position_));
    Render(scratch_.data(), n);
    if (!mixer_.Busy()) position_ = target;
  }
}

}  // namespace vz
