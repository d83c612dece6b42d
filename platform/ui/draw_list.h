#pragma once

#include <optional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/rect.h"

namespace vz {

class GameObject;
class Image;
class Outline;
class Text;

// One graphic to draw, with everything the renderer needs already worked out.
struct DrawItem {
  const GameObject* object = nullptr;
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
  Rect rect;                     // on the canvas
  Color color;                   // the graphic's colour times its tint
  std::optional<Rect> clip;      // draw only inside this, when set
  const Outline* outline = nullptr;  // draw it first, behind the graphic
  float rotation = 0;            // degrees, clockwise on screen, about `pivot`
  Vec2 pivot;                    // on the canvas
};

// The graphics of the UI in the order they are drawn, back to front: every active object's enabled
// Image then Text, before its children, objects after their earlier siblings, roots as
// Layout::Roots() gives them. Graphics wholly outside their clipping are left out.
class DrawList {
 public:
  static std::vector<DrawItem> Collect();
  static void Collect(const GameObject& root, std::vector<DrawItem>& out);
};

}  // namespace vz
