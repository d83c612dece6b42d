#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "scenes/main_scene_style.h"

namespace vz {

class PlayerPrefsManager;
class Button;
class Image;

// Pieces every screen of the app has.
namespace parts {

// The root that covers the whole reference canvas, with a background colour or picture.
GameObject& Canvas(Scene& scene, Color background, const std::string& picture = "");
// The scene's player data record, on its own object "saveDataManager".
PlayerPrefsManager& PlayerRecord(Scene& scene);
// A rounded card with a soft shadow: what the texts of a screen stand on, so they read whatever
// picture lies behind.
Image& Card(GameObject& parent, const std::string& name, const LayoutBox& box, Color color = style::kCard);
// A round back button at the top left whose tap runs `onBack`, and the back key routed to it.
Button& BackButtonWithKey(Scene& scene, GameObject& parent, std::function<void()> onBack);

}  // namespace parts
}  // namespace vz
