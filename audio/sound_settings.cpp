#include "audio/sound_settings.h"

#include <algorithm>
#include <vector>

#include "audio/sound_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/service.h"
#include "platform/storage/preferences_store.h"

namespace vz {
namespace {

int Percent(int value) { return std::clamp(value, 0, 100); }

}  // namespace

void SoundSettings::Awake() {
  if (const PreferencesStore* store = Service<PreferencesStore>::Get()) {
    master_ = Percent(store->GetInt("MasterVolume", 100));
    muted_ = store->GetInt("MasterMuted", 0) != 0;
    effects_ = Percent(store->GetInt("EffectsVolume", 100));
    music_ = Percent(store->GetInt("MusicVolume", 100));
    overlap_ = store->GetInt("OverlapEffects", 0) != 0;
  }
  Apply();
}

void SoundSettings::Apply() {
  if (AudioSystem* audio = Service<AudioSystem>::Get()) {
    audio->SetMasterVolume(muted_ ? 0.0f : static_cast<float>(master_) / 100);
    audio->SetGroupVolume(SoundManager::kEffectsGroup, static_cast<float>(effects_) / 100);
    audio->SetGroupVolume(SoundManager::kMusicGroup, static_cast<float>(music_) / 100);
  }
  if (soundManager) soundManager->overlapEffects = overlap_;
  onChanged.Invoke();
}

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
  const std::vector<std::string> names = audio->OutputDevices();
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
