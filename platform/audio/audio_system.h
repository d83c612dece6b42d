#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/voice_handle.h"

namespace vz {

class AudioClip;

// Owns the sound output: the mixer and its backend, either the SDL2 device or the simulated one
// that plays on the engine clock. The mixer outlives a change of backend: when the device goes
// away, what plays goes on, unheard, on the simulated one, and moves to a device that appears
// later. Voices are started and steered from the main thread only; AudioSource is the component
// face of a voice.
class AudioSystem {
 public:
  struct Options {
    bool simulated = false;   // no device at all: tests and headless runs
    int bufferFrames = 256;   // device buffer; 256 at 44.1 kHz is 5.8 ms
    // Asked of the device: the rate of the clips, so none needs converting. A device that will
    // not take it gives its own, and each clip is converted to that once, as it is decoded.
    int sampleRate = 48000;
    int voices = 32;          // clips sounding at once; the oldest is cut off beyond that
    // The output device to play on, by SDL's name; empty, or one that does not open: the default.
    std::string device = "";
  };

  struct VoiceStatus {
    bool playing = false;
    bool paused = false;
    double time = 0;               // seconds into the clip (into the current pass when looping)
    int64_t firstOutputNanos = 0;  // steady clock when the play first reached an output buffer; 0 before
  };

  // Sources play through the installed system (Service<AudioSystem>).
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Opens the device, or the simulated backend when asked or when no device opens (logged once:
  // sound then goes on, unheard, on the engine clock). False only for options out of range.
  bool Open(const Options& options);
  void Close();
  bool isOpen() const;
  bool simulated() const;
  // A device was wanted and none is open: what plays is not heard (not so for a run that asked
  // for simulated sound).
  bool deviceMissing() const;
  // Follows the devices, once a frame from the main thread: when the open one goes away, sound
  // goes on simulated; when one appears while none is open, the default device is opened at the
  // mixer's rate and takes over what plays. Each change is logged.
  void Update();
  int sampleRate() const;  // the mixer's: every clip plays at it
  // The output devices to choose from, by SDL's names (none without SDL's audio).
  std::vector<std::string> OutputDevices();
  // Plays on the device of that name from now on (empty: the default), moving what plays there;
  // one that does not open gives the default (logged). Also where a device that appears later
  // is looked for first. Nothing changes on a system opened simulated.
  void UseOutputDevice(const std::string& name);
  // The device being played on: its name, or empty for the default (or none).
  const std::string& outputDevice() const;
  // Everything that plays also goes to a second device (the virtual microphone's output) at
  // `volume`, apart from the first device's; an empty name stops it. False, with `error`, when
  // that device does not open or no real device plays (a simulated run mirrors nothing).
  bool MirrorTo(const std::string& deviceName, float volume, std::string& error);
  void SetMirrorVolume(float volume);
  bool mirroring() const;
  int bufferFrames() const;
  const std::string& backendName() const;  // the SDL driver, or "simulated"

  // Simulated backend: the next `frames` stereo frames of the mix (interleaved, 2 * frames
  // floats). Returns the frames written: 0 on a device backend.
  int Render(float* out, int frames);
  int64_t underruns() const;  // times a stream could not keep up with the device

  // Voices. Starting a clip reuses `reuse`'s slot when that play is still live, which cuts it
  // off. An invalid handle comes back when nothing plays: no clip, an undecodable one, or a system
  // that is not open.
  // `group`: whose volume it follows (0 to 3; the app's effects are 0, its music 1).
  VoiceHandle StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, VoiceHandle reuse = {},
                         int group = 0);
  void StopVoice(VoiceHandle voice);
  // Ends the play within a short ramp (Mixer::kRampSeconds) instead of at once, so it does not
  // click; it then reads as ended.
  void FadeOutVoice(VoiceHandle voice);

  // The volumes every play is multiplied by, 0 to 1: the master's and its group's. A change
  // reaches what plays as a short ramp; kept across Close and Open.
  void SetMasterVolume(float volume);
  void SetGroupVolume(int group, float volume);
  float masterVolume() const;
  float groupVolume(int group) const;
  void PauseVoice(VoiceHandle voice);
  void ResumeVoice(VoiceHandle voice);
  void SetVoiceLoop(VoiceHandle voice, bool loop);
  void SetVoiceVolume(VoiceHandle voice, float volume);
  VoiceStatus GetVoiceStatus(VoiceHandle voice);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
