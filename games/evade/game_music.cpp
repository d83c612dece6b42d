/*
 * Looks the track up among the sound component's clips and sets up the shared source before
 * playing; with any of them missing, the source stays untouched.
 */
#include "games/evade/game_music.h"

#include "audio/sound_manager.h"
#include "platform/audio/audio_source.h"

namespace vz {

void GameMusic::Start() {
  if (!soundManager || !soundManager->gameMusic) return;
  auto found = soundManager->audioMusics.find(track);
  if (found == soundManager->audioMusics.end()) return;
  AudioSource& source = *soundManager->gameMusic;
  source.clip = found->second;
  source.loop = true;
  source.volume = volume;
  soundManager->PlayGameMusic();
}

}  // namespace vz
