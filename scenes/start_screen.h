#pragma once

#include "platform/engine/scene_manager.h"

namespace vz {

// The first screen: the app's name and logo; the start button appears after a moment.
void BuildStartScreen(SceneLoadContext& context);

}  // namespace vz
