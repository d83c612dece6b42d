/*
 * Holds the sound settings in fields, keeps them in the preferences store and pushes them to the
 * audio services. Awake loads the stored values and Apply sends the volumes and the overlap choice
 * on; a setter updates its field, stores it, passes it on and raises onChanged. The virtual
 * microphone starts in two stages: turning it on sets mirrorWaited_ to 0, then Update keeps trying
 * until the sounds are mirrored into its sink or the wait ends in an error. Services are looked up
 * at each use and may be absent.
 */
#include "audio/sound_settings.h"

#include <algorithm>
#include <vector>

#include "audio/sound_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/virtual_microphone.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/service.h"
#include "platform/storage/preferences_store.h"

namespace vz {
namespace {

int Percent(int value) { return std::clamp(value, 0, 100); }

}  // namespace

namespace {
// How long Update goes on trying to mirror, in unscaled seconds, before it reports an error.
constexpr float kMirrorWaitSeconds = 5;
}  // namespace

bool SoundSettings::virtualMicrophoneAvailable() const { return Service<VirtualMicrophone>::Get() != nullptr; }

// The choice is stored before anything is started, so it is kept even when TurnOn fails, and Awake
// tries again on the next run.
void SoundSettings::SetVirtualMicrophone(bool on) {
  microphone_ = on;
  Store("VirtualMicrophone", on ? 1 : 0);
  VirtualMicrophone* mic = Service<VirtualMicrophone>::Get();
  AudioSystem* audio = Service<AudioSystem>::Get();
  microphoneError_.clear();
  // Ends a wait left from an earlier switch-on; only a successful TurnOn below begins a new one.
  mirrorWaited_ = -1;
  if (mic && !on) {
    std::string ignored;
    if (audio) audio->MirrorTo("", 0, ignored);
    mic->TurnOff();
  } else if (mic && on) {
    if (!mic->TurnOn(microphoneError_)) {
      Log::Error("Virtual microphone: " + microphoneError_);
    } else {
      // The sink may not be listed yet, so the mirroring is left to Update.
      mirrorWaited_ = 0;
      if (!input_.empty() && !mic->MixInput(input_, static_cast<float>(inputVolume_) / 100, microphoneError_))
        Log::Error("Virtual microphone: " + microphoneError_);
    }
  }
  onChanged.Invoke();
}

void SoundSettings::Update() {
  if (mirrorWaited_ < 0) return;
  VirtualMicrophone* mic = Service<VirtualMicrophone>::Get();
  AudioSystem* audio = Service<AudioSystem>::Get();
  // With the microphone off or a service gone there is nothing left to wait for, so the wait ends
  // without an error.
  if (!mic || !audio || !mic->on()) {
    mirrorWaited_ = -1;
    return;
  }
  const auto names = audio->OutputDevices();
  std::string error;
  // MirrorTo is tried only once the sink is listed. A failed try leaves its reason in error, and
  // the next update tries again while time remains.
  if (std::find(names.begin(), names.end(), mic->sinkDescription()) != names.end() &&
      audio->MirrorTo(mic->sinkDescription(), static_cast<float>(callVolume_) / 100, error)) {
    mirrorWaited_ = -1;
    onChanged.Invoke();
    return;
  }
  mirrorWaited_ += Time::UnscaledDeltaTime();
  // A simulated audio system ends the wait at the first failed try instead of using up the full
  // time.
  if (mirrorWaited_ > kMirrorWaitSeconds || audio->simulated()) {
    // error holds only this update's try, so it is empty when the sink was not listed this time.
    microphoneError_ = audio->simulated() ? "no sound device plays" : error.empty() ? "its output never appeared" : error;
    Log::Error("Virtual microphone: the sounds cannot go into it (" + microphoneError_ + ")");
    mirrorWaited_ = -1;
    onChanged.Invoke();
  }
}

void SoundSettings::SetCallVolume(int percent) {
  callVolume_ = Percent(percent);
  Store("CallSoundsVolume", callVolume_);
  // Changes a mirror that already runs; one that starts later takes callVolume_ from Update.
  if (AudioSystem* audio = Service<AudioSystem>::Get()) audio->SetMirrorVolume(static_cast<float>(callVolume_) / 100);
  onChanged.Invoke();
}

void SoundSettings::NextMicrophoneInput() {
  VirtualMicrophone* mic = Service<VirtualMicrophone>::Get();
  if (!mic) return;
  std::string error;
  std::vector<std::string> names;
  for (const auto& input : mic->Inputs(error)) names.push_back(input.name);
  const auto at = std::find(names.begin(), names.end(), input_);
  // With inputs A and B the choice goes from none to A, then B, then none. A stored input that is
  // no longer listed counts as none, so the next step is A.
  input_ = at == names.end() ? (names.empty() ? "" : names.front()) : (at + 1 == names.end() ? "" : *(at + 1));
  if (PreferencesStore* store = Service<PreferencesStore>::Get()) store->SetString("MicrophoneInput", input_);
  // While the microphone is off the choice is only stored; SetVirtualMicrophone or Awake mixes it
  // in when the microphone is turned on.
  if (mic->on() && !mic->MixInput(input_, static_cast<float>(inputVolume_) / 100, microphoneError_))
    Log::Error("Virtual microphone: " + microphoneError_);
  onChanged.Invoke();
}

void SoundSettings::SetMicrophoneVolume(int percent) {
  inputVolume_ = Percent(percent);
  Store("MicrophoneVolume", inputVolume_);
  std::string error;
  if (VirtualMicrophone* mic = Service<VirtualMicrophone>::Get(); mic && mic->on())
    mic->SetInputVolume(static_cast<float>(inputVolume_) / 100, error);
  onChanged.Invoke();
}

// The order of the checks matters: an error is reported before the on state is looked at, so a
// failed start does not read as "Off". "Starting" covers the time until mirroring runs.
std::string SoundSettings::virtualMicrophoneState() const {
  const VirtualMicrophone* mic = Service<VirtualMicrophone>::Get();
  if (!mic) return "Needs a PulseAudio or PipeWire desktop";
  if (!microphoneError_.empty()) return "Cannot start: " + microphoneError_;
  if (!mic->on()) return "Off";
  const AudioSystem* audio = Service<AudioSystem>::Get();
  return audio && audio->mirroring() ? "On: pick \"" + mic->sourceName() + "\" in the call" : "Starting";
}

void SoundSettings::Awake() {
  // Without a store the fields keep their defaults. Stored percentages are clamped like new ones,
  // so a stored 150 loads as 100.
  if (const PreferencesStore* store = Service<PreferencesStore>::Get()) {
    microphone_ = store->GetInt("VirtualMicrophone", 0) != 0;
    callVolume_ = Percent(store->GetInt("CallSoundsVolume", 100));
    input_ = store->GetString("MicrophoneInput");
    inputVolume_ = Percent(store->GetInt("MicrophoneVolume", 100));
    master_ = Percent(store->GetInt("MasterVolume", 100));
    muted_ = store->GetInt("MasterMuted", 0) != 0;
    effects_ = Percent(store->GetInt("EffectsVolume", 100));
    music_ = Percent(store->GetInt("MusicVolume", 100));
    overlap_ = store->GetInt("OverlapEffects", 0) != 0;
  }
  Apply();
  // Still on from the last run: on again, unless it already is (a scene loaded again).
  if (VirtualMicrophone* mic = Service<VirtualMicrophone>::Get(); mic && microphone_ && !mic->on()) {
    microphoneError_.clear();
    if (mic->TurnOn(microphoneError_)) {
      // Hands over to Update for the mirroring, as SetVirtualMicrophone does.
      mirrorWaited_ = 0;
      if (!input_.empty()) mic->MixInput(input_, static_cast<float>(inputVolume_) / 100, microphoneError_);
    }
  }
}

void SoundSettings::Apply() {
  if (AudioSystem* audio = Service<AudioSystem>::Get()) {
    // Muting sends a gain of 0 but leaves master_ alone, so unmuting brings the old level back: 70
    // percent goes to 0 and returns as 0.7.
    audio->SetMasterVolume(muted_ ? 0.0f : static_cast<float>(master_) / 100);
    audio->SetGroupVolume(SoundManager::kEffectsGroup, static_cast<float>(effects_) / 100);
    audio->SetGroupVolume(SoundManager::kMusicGroup, static_cast<float>(music_) / 100);
  }
  if (soundManager) soundManager->overlapEffects = overlap_;
  onChanged.Invoke();
}

// Without a store the write is skipped, and the setting then lasts only as long as this object.
void SoundSettings::Store(const char* key, int value) {
  if (PreferencesStore* store = Service<PreferencesStore>::Get()) store->SetInt(key, value);
}

void SoundSettings::SetMasterVolume(int percent) {
  master_ = Percent(percent);
  Store("MasterVolume", master_);
  Apply();
}

void SoundSettings::SetMuted(bool muted) {
  muted_ = muted;
  Store("MasterMuted", muted_ ? 1 : 0);
  Apply();
}

void SoundSettings::SetEffectsVolume(int percent) {
  effects_ = Percent(percent);
  Store("EffectsVolume", effects_);
  Apply();
}

void SoundSettings::SetMusicVolume(int percent) {
  music_ = Percent(percent);
  Store("MusicVolume", music_);
  Apply();
}

// Reports the audio system's device rather than the stored choice; empty as well when there is no
// audio system.
std::string SoundSettings::outputDevice() const {
  const AudioSystem* audio = Service<AudioSystem>::Get();
  return audio ? audio->outputDevice() : std::string();
}

void SoundSettings::SetOutputDevice(const std::string& name) {
  if (PreferencesStore* store = Service<PreferencesStore>::Get()) store->SetString(kOutputDeviceKey, name);
  if (AudioSystem* audio = Service<AudioSystem>::Get()) audio->UseOutputDevice(name);
  onChanged.Invoke();
}

void SoundSettings::NextOutputDevice() {
  AudioSystem* audio = Service<AudioSystem>::Get();
  if (!audio) return;
  std::vector<std::string> names = audio->OutputDevices();
  // The microphone's own output is no place for the speakers' sound.
  if (const VirtualMicrophone* mic = Service<VirtualMicrophone>::Get()) std::erase(names, mic->sinkDescription());
  // Steps on from the audio system's current device, not the stored one. If that name is not in
  // the list, the search ends at names.end() and the first device is next.
  const auto at = std::find(names.begin(), names.end(), audio->outputDevice());
  // From the default to the first, from each to the next, from the last back to the default.
  std::string next;
  if (at == names.end())
    next = names.empty() ? "" : names.front();
  else if (at + 1 != names.end())
    next = *(at + 1);
  SetOutputDevice(next);
}

void SoundSettings::SetOverlapEffects(bool overlap) {
  overlap_ = overlap;
  Store("OverlapEffects", overlap_ ? 1 : 0);
  Apply();
}

}  // namespace vz
