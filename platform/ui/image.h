#pragma once

#include "platform/ui/graphic.h"
#include "platform/render/sprite.h"

namespace vz {

// A picture, or a plain rectangle of its colour when it has none, filling the object's rectangle.
class Image : public Graphic {
 public:
  Sprite sprite;
  // Draws the picture as large as fits inside the rectangle without stretching it
  // (Rect::FitAspect with the picture's width:height).
  bool preserveAspect = false;
};

}  // namespace vz
