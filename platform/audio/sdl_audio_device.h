#pragma once

#include <memory>
#include <string>

namespace vz {

class Mixer;

// The one SDL2 output device: float32 stereo, its callback pulls from the mixer.
class SdlAudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice();  // closes the device; the callback has returned for good afterwards
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the default device, paused. False with `error` set when no device opens. The device
  // may choose another rate; read it back before making the mixer.
  bool Open(int sampleRate, int bufferFrames, std::string* error);
  // Starts the callback on `mixer`, which must outlive the device.
  void Start(Mixer& mixer);
  void Close();

  int sampleRate() const;
  int bufferFrames() const;
  const std::string& name() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
