#pragma once

#include <memory>

#include "platform/audio/voice_handle.h"
#include "platform/engine/behaviour.h"

namespace vz {

class AudioClip;

// A component that plays one clip at a time through the installed audio system. Several sources
// sound at once; Play on a source that is playing starts its clip again from the start. A source
// without a clip (or whose clip cannot be decoded) plays nothing. Changes to `loop` and `volume`
// reach a playing voice at the source's next Update, Pause or UnPause, whichever comes first.
// Deactivating its object or destroying the source stops it; an inactive source does not play.
class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;  // 0 to 1
  int group = 0;     // the mixer's group whose volume it follows, from its next Play

  void Play();
  void Stop();
  void FadeOut();  // stops within a short ramp instead of at once
  void Pause();    // keeps the position; isPlaying() reads false until UnPause
  void UnPause();

  // Sounding now: false when stopped, paused, or once a clip that does not loop has reached its end.
  bool isPlaying() const;
  bool isPaused() const;
  double time() const;  // seconds into the clip; 0 when stopped
  // The play under way, for asking the audio system about it (benches time its first buffer).
  VoiceHandle voice() const { return voice_; }

  void Update() override;
  void OnDisable() override;

 private:
  void SendSettings();

  VoiceHandle voice_;
  bool sentLoop_ = false;
  float sentVolume_ = 1;
  bool warnedNoSystem_ = false;
  bool warnedInactive_ = false;
};

}  // namespace vz
