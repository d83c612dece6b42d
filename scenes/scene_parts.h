#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene.h"

namespace vz {

class PlayerPrefsManager;
class Button;

// Pieces every screen of the app has.
namespace parts {

// The root that covers the whole reference canvas, with a background colour or picture.
GameObject& Canvas(Scene& scene, Color background, const std::string& picture = "");
// The scene's player data record, on its own object "saveDataManager".
PlayerPrefsManager& PlayerRecord(Scene& scene);
// A round back button at the top left whose tap runs `onBack`, and the back key routed to it.
Button& BackButtonWithKey(Scene& scene, GameObject& parent, std::function<void()> onBack);

}  // namespace parts
}  // namespace vz
