#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace vz {

// Something drawn in the object's rectangle: the base of Image and Text.
class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  // Takes taps: the event system finds the topmost active, enabled graphic with this set.
  bool raycastTarget = true;
  // Written by the button, toggle or slider whose target graphic this is; white otherwise.
  Color tint = Color::White();

  // What the renderer draws with: the colour times the tint.
  Color DrawColor() const { return color * tint; }
};

}  // namespace vz
