/*
 * Creates the player record and the sound objects at once, then queues the world and the interface
 * as two load steps that share one build struct.
 */
#include "scenes/evade_scene.h"

#include <memory>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "games/evade/game_music.h"
#include "platform/audio/audio_source.h"
#include "scenes/evade_scene_build.h"
#include "scenes/scene_parts.h"

namespace vz {

void BuildEvadeScene(SceneLoadContext& context) {
  Scene& scene = context.scene();
  // Both steps hold this pointer, so the struct outlives this function's return.
  auto build = std::make_shared<EvadeSceneBuild>();
  build->saveDataManager = &parts::PlayerRecord(scene);
  GameObject& soundObject = scene.CreateObject("soundManager");
  auto& sounds = soundObject.AddComponent<SoundManager>();
  sounds.sfxSource = &soundObject.AddChild("sfxSource").AddComponent<AudioSource>();
  sounds.gameMusic = &soundObject.AddChild("gameMusic").AddComponent<AudioSource>();
  sounds.saveDataManager = build->saveDataManager;
  build->soundManager = &sounds;
  auto& music = soundObject.AddComponent<GameMusic>();
  music.soundManager = &sounds;
  music.track = "chiptune_bass";
  // The world must come first: it sets build->game, which the interface step dereferences.
  context.Step([&scene, build] { BuildEvadeWorld(scene, *build); });
  context.Step([&scene, build] { BuildEvadeInterface(scene, *build); });
}

}  // namespace vz
