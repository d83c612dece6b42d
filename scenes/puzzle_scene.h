#pragma once

#include "platform/engine/scene_manager.h"

namespace vz {

// "Game2": the match-the-pair puzzle's three levels, the start over the first grid, the card back
// and restart buttons, the end panel.
void BuildPuzzleScene(SceneLoadContext& context);

}  // namespace vz
