#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"

namespace vz {

class SoundManager;

// The desktop's sound settings: the master volume and its mute, the effects' and the music's own
// volumes (percent), and whether effects overlap. Kept in the preferences store under keys of
// their own ("MasterVolume", "MasterMuted", "EffectsVolume", "MusicVolume", "OverlapEffects",
// "OutputDevice"),
// none of which the favourites or the memes use; a key never written reads as the default (full
// volume, not muted, no overlap), so a store from before these settings plays as it always did.
// Each change is applied to the audio system and the scene's SoundManager at once and stored.
class SoundSettings : public Behaviour {
 public:
  Ref<SoundManager> soundManager;
  Event<> onChanged;

  int masterVolume() const { return master_; }
  bool muted() const { return muted_; }
  int effectsVolume() const { return effects_; }
  int musicVolume() const { return music_; }
  bool overlapEffects() const { return overlap_; }
  // The output device chosen (SDL's name; empty: the default), read by the app's runtime when it
  // opens the sound, and the one playing now.
  static constexpr const char* kOutputDeviceKey = "OutputDevice";
  std::string outputDevice() const;
  void SetOutputDevice(const std::string& name);
  // The next of the devices to choose from after the one playing now, the default after the last.
  void NextOutputDevice();

  void SetMasterVolume(int percent);
  void SetMuted(bool muted);
  void ToggleMute() { SetMuted(!muted_); }
  void SetEffectsVolume(int percent);
  void SetMusicVolume(int percent);
  void SetOverlapEffects(bool overlap);

  // Play into voice chat: the virtual microphone (Service<VirtualMicrophone>, which only a
  // window run on a PulseAudio or PipeWire desktop installs), every sound mirrored into it at the
  // call volume, and a real input looped in at its own volume. Kept under "VirtualMicrophone",
  // "CallSoundsVolume", "MicrophoneInput" and "MicrophoneVolume".
  bool virtualMicrophoneAvailable() const;
  bool virtualMicrophone() const { return microphone_; }
  void SetVirtualMicrophone(bool on);
  int callVolume() const { return callVolume_; }
  void SetCallVolume(int percent);
  const std::string& microphoneInput() const { return input_; }
  void NextMicrophoneInput();  // none, then each real input in turn
  int microphoneVolume() const { return inputVolume_; }
  void SetMicrophoneVolume(int percent);
  // What the voice chat row says: "Off", "On", "Starting", or why it cannot be.
  std::string virtualMicrophoneState() const;

  // Reads the store and applies what it holds, before the scene's first frame.
  void Awake() override;
  // The sounds go into the microphone once SDL lists its output, which it learns of on its own.
  void Update() override;

 private:
  void Apply();
  void Store(const char* key, int value);

  int master_ = 100;
  bool muted_ = false;
  int effects_ = 100;
  int music_ = 100;
  bool overlap_ = false;
  bool microphone_ = false;
  int callVolume_ = 100;
  std::string input_;
  int inputVolume_ = 100;
  float mirrorWaited_ = -1;  // seconds waited for SDL to list the microphone's output; -1: not waiting
  std::string microphoneError_;
};

}  // namespace vz
