/*
 * Turns a component's calls into requests on the open audio system, holding just the handle of its
 * current play. Play stores that handle along with the loop and volume it was started with;
 * SendSettings compares later values with those and sends what changed. Stop, FadeOut and a Play
 * that can't start leave the handle empty, and the queries then report nothing.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"

namespace vz {

namespace {
AudioSystem* System() {
  AudioSystem* system = Service<AudioSystem>::Get();
  return system && system->isOpen() ? system : nullptr;
}
}  // namespace

AudioSource::~AudioSource() {
  if (auto* system = System()) system->StopVoice(voice_);
}

void AudioSource::Play() {
  AudioSystem* system = System();
  if (!system) {
    if (!warnedNoSystem_) Log::Error("No audio system is open; sources play nothing");
    warnedNoSystem_ = true;
    voice_ = {};
    return;
  }
  // Deactivating stops a source, so an inactive one does not start either.
  if (!isActiveAndEnabled()) {
    if (!warnedInactive_) Log::Error("The audio source on " + gameObject().Path() + " is not active; it plays nothing");
    warnedInactive_ = true;
    Stop();
    return;
  }
  // The old handle goes along so the system can reuse its slot; without a playable clip it stops
  // that play and returns an empty handle.
  voice_ = system->StartVoice(clip, loop, volume, voice_, group);
  sentLoop_ = loop;
  // The raw value is kept although the system clamps it: with 1.5 stored, SendSettings sees no
  // change and doesn't resend at each Update.
  sentVolume_ = volume;
}

void AudioSource::Stop() {
  if (auto* system = System()) system->StopVoice(voice_);
  voice_ = {};
}

void AudioSource::FadeOut() {
  if (auto* system = System()) system->FadeOutVoice(voice_);
  // With the handle dropped, a later Stop or OnDisable can't cut the ramp short, and a new Play
  // doesn't ask for the fading slot.
  voice_ = {};
}

void AudioSource::Pause() {
  if (auto* system = System()) {
    SendSettings();
    system->PauseVoice(voice_);
  }
}

void AudioSource::UnPause() {
  if (auto* system = System()) {
    SendSettings();
    system->ResumeVoice(voice_);
  }
}

bool AudioSource::isPlaying() const {
  auto* system = System();
  return system && voice_.valid() && system->GetVoiceStatus(voice_).playing;
}

bool AudioSource::isPaused() const {
  auto* system = System();
  return system && voice_.valid() && system->GetVoiceStatus(voice_).paused;
}

double AudioSource::time() const {
  auto* system = System();
  return system && voice_.valid() ? system->GetVoiceStatus(voice_).time : 0.0;
}

void AudioSource::Update() { SendSettings(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SendSettings() {
  if (!voice_.valid() || (loop == sentLoop_ && volume == sentVolume_)) return;
  AudioSystem* system = System();
  if (!system) return;
  if (loop != sentLoop_) system->SetVoiceLoop(voice_, loop);
  if (volume != sentVolume_) system->SetVoiceVolume(voice_, volume);
  sentLoop_ = loop;
  sentVolume_ = volume;
}

}  // namespace vz
