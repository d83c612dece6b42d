#pragma once

#include "platform/engine/game_object.h"

namespace vz {

class Main;
class PlayerPrefsManager;
class SoundManager;

// What the two steps of the evade scene's build share: the components made first, which the
// world and the interface then wire.
struct EvadeSceneBuild {
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<SoundManager> soundManager;
  Ref<Main> game;
  Ref<GameObject> camera;
  Ref<GameObject> character;
};

// The world under the camera: the field and what moves on it.
void BuildEvadeWorld(Scene& scene, EvadeSceneBuild& build);
// The canvas over it: title, skins, joystick, score, pop-ups, effects and the end panels.
void BuildEvadeInterface(Scene& scene, EvadeSceneBuild& build);

}  // namespace vz
