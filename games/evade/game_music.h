#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace vz {

class SoundManager;

// A game scene's background music: at start it gives the sound component's game-music source its
// track, looping, and starts it from the beginning.
class GameMusic : public Behaviour {
 public:
  GameMusic() { executionOrder = 10; }  // after the sound component has listed its clips
  Ref<SoundManager> soundManager;
  std::string track;
  float volume = 0.5f;

  void Start() override;
};

}  // namespace vz
