#include "audio/sound_settings.h"

#include <algorithm>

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

void SoundSettings::SetOverlapEffects(bool overlap) {
  overlap_ = overlap;
  Store("OverlapEffects", overlap_ ? 1 : 0);
  Apply();
}

}  // namespace vz
