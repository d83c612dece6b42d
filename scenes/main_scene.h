#pragma once

#include "platform/engine/scene_manager.h"

namespace vz {

// The soundboard: header, main menu, category panels, music player, favourites.
void BuildMainScene(SceneLoadContext& context);

}  // namespace vz
