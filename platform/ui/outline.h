#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace vz {

// An outline around the graphic of the same object: the renderer draws the graphic's shape four
// times in effectColor, shifted by (±x, ±y) reference units, behind the graphic itself.
class Outline : public Behaviour {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, 1};
  // Multiplies the outline's alpha by the graphic's, so a faded label fades its outline too.
  bool useGraphicAlpha = true;

  Color DrawColor(const Color& graphicDrawColor) const {
    Color c = effectColor;
    if (useGraphicAlpha) c.a *= graphicDrawColor.a;
    return c;
  }
};

}  // namespace vz
