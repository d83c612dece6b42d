/*
 * Plays the startup sound from Start, at order 100, given a sound manager.
 */
#include "scenes/main_scene_startup.h"

#include "audio/sound_manager.h"

namespace vz {

MainSceneStartup::MainSceneStartup() { executionOrder = 100; }

void MainSceneStartup::Start() {
  if (soundManager) soundManager->StartupSound();
}

}  // namespace vz
