#pragma once

#include <string>

#include "platform/engine/scene_manager.h"

namespace vz {

// A loading screen whose progress bar follows the asynchronous load of `target`.
SceneBuilder LoadingScreen(const std::string& target);

}  // namespace vz
