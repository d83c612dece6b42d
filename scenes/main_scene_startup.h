#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

class SoundManager;

// Greets the user with the welcome sound once the soundboard has started. It starts after the
// sound library, which indexes its clips in its own Start.
class MainSceneStartup : public Behaviour {
 public:
  MainSceneStartup();

  Ref<SoundManager> soundManager;

  void Start() override;
};

}  // namespace vz
