#pragma once

#include "platform/engine/scene_manager.h"

namespace vz {

// The quiz: reads its questions while it loads (a message and a back button when they cannot be
// read), then the menu, the question screen and the end panel.
void BuildQuizScene(SceneLoadContext& context);

}  // namespace vz
