#pragma once

#include <optional>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace vz {

// On a root object, makes that object's subtree a world seen in perspective from the object's
// position, looking along +z with +y up, turned by its rotation in degrees as objects are turned:
// about z, then x, then y (so y turns the view left or right, x tilts it down, z rolls it). It
// projects onto the whole reference canvas, which its vertical field of view spans. Worlds draw
// before the UI, the lower `depth` first.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // degrees, top to bottom of the canvas
  float nearClip = 0.3f;
  float farClip = 1000;
  int depth = 0;

  struct Projected {
    Vec2 canvas;  // reference units, y down
    float depth;  // distance along the view
  };
  // Where a point of the world appears, or nothing when it lies outside the near and far planes.
  std::optional<Projected> Project(Vec3 world) const;
};

}  // namespace vz
