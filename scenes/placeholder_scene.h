#pragma once

#include <string>

#include "platform/engine/scene_manager.h"

namespace vz {

// A scene whose content is still to come: its name and a back button to the soundboard.
SceneBuilder PlaceholderScene(std::string title);

}  // namespace vz
