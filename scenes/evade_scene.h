#pragma once

#include "platform/engine/scene_manager.h"

namespace vz {

// "Game": the evade game. The world (field, boundaries, templates, character, camera, light)
// comes in one step, the interface over it in another.
void BuildEvadeScene(SceneLoadContext& context);

}  // namespace vz
