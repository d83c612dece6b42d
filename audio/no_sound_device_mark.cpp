/*
 * Polls the audio system and switches the mark only when its active state differs; without an
 * audio system the mark is hidden.
 */
#include "audio/no_sound_device_mark.h"

#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/service.h"

namespace vz {

void NoSoundDeviceMark::Start() { Update(); }

void NoSoundDeviceMark::Update() {
  const AudioSystem* audio = Service<AudioSystem>::Get();
  const bool silent = audio && audio->deviceMissing();
  if (mark && mark->activeSelf() != silent) mark->SetActive(silent);
}

}  // namespace vz
