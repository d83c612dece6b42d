#pragma once

#include <functional>
#include <string>

#include "content/palette.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"
#include "platform/ui/text.h"

namespace vz {

class Image;
class Button;

// Small helpers the scene builders share to make the common widgets in one line each.
namespace ui {

GameObject& Panel(GameObject& parent, const std::string& name, const LayoutBox& box);
Image& Picture(GameObject& parent, const std::string& name, const LayoutBox& box, Color color,
               const std::string& picture = "");
Text& Label(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& text, int fontSize,
            Color color = Palette::kInk, TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded button with a centred caption (child "label"); `onClick` may be empty.
Button& LabelButton(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& caption,
                    int fontSize, Color color, std::function<void()> onClick = {});
// A button showing an icon picture.
Button& IconButton(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& icon,
                   Color color, std::function<void()> onClick = {});

}  // namespace ui
}  // namespace vz
