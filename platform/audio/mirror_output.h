#pragma once

#include <memory>
#include <string>

namespace vz {

// A second SDL output that plays what the first one plays, at a volume of its own (the sounds
// into a call, through the virtual microphone's output). The first device's callback copies
// each mixed buffer into a ring, which this device's callback reads. The two keep clocks of their
// own, so the ring stays short: frames that find it full are dropped, a callback that finds it
// empty plays silence, and one that finds it long skips ahead, so the call never lags behind.
class MirrorOutput {
 public:
  MirrorOutput();
  ~MirrorOutput();
  MirrorOutput(const MirrorOutput&) = delete;
  MirrorOutput& operator=(const MirrorOutput&) = delete;

  // Opens the device of that name (SDL's) at the mixer's rate, float stereo. False with `error`.
  bool Open(const std::string& deviceName, int sampleRate, std::string& error);
  void Close();
  bool isOpen() const;
  void SetVolume(float volume);  // 0 to 1

  // The first device's thread: a mixed buffer of `frames` stereo frames. Never blocks.
  void Push(const float* samples, int frames);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
