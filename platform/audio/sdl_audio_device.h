#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vz {

class MirrorOutput;
class Mixer;

// The one SDL2 output device: float32 stereo, its callback pulls from the mixer. From its first
// Open to its end it also watches SDL's device events, whether a device is open or not, so the
// owner learns of a device that appears (a headset plugged in) and of its own going away.
class SdlAudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice();  // closes the device; the callback has returned for good afterwards
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the device of that name (SDL's, as OutputNames lists them), or the default one when the
  // name is empty, paused. False with `error` set when it does not open. With `rateMayChange` the
  // device may pick another rate (read it back before making the mixer); without it SDL converts
  // to what the hardware takes.
  bool Open(int sampleRate, int bufferFrames, bool rateMayChange, std::string* error,
            const std::string& deviceName = "");
  // The output devices SDL lists now, by name (none when SDL's audio cannot start).
  std::vector<std::string> OutputNames();
  // Starts the callback on `mixer`, which must outlive the device.
  void Start(Mixer& mixer);
  // What the callback mixes is also handed to `mirror` (null: to none). The mirror must outlive
  // the device, or be taken off first.
  void SetMirror(MirrorOutput* mirror);
  // Closes the device, and keeps watching for others.
  void Close();

  bool isOpen() const;
  // SDL's audio is up, so device events arrive (false when not even a driver could start).
  bool watching() const;
  // Whether a device appeared / the open one went away since the last call (any thread may have
  // raised it; each is taken once).
  bool TakeAdded();
  bool TakeRemoved();

  int sampleRate() const;
  int bufferFrames() const;
  const std::string& name() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
