/*
 * Asks for 60 frames per second, turns vsync on and makes its object persistent.
 */
#include "app/awake_setup.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"

namespace vz {

void AwakeSetup::Awake() {
  Time::SetTargetFrameRate(60);
  Time::SetVSyncCount(1);
  SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace vz
