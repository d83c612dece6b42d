#pragma once

#include <optional>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/matrix4x4.h"
#include "platform/render/sprite.h"

namespace vz {

// On a root object, makes its scene's world (every root that is no UI canvas) seen in perspective
// from the object's position, looking along its forward axis (+z unturned) with its up (+y)
// upwards; turned as objects turn (Quaternion::Euler: y turns the view left or right, x tilts it
// down, z rolls it). It projects onto the whole reference canvas, which its vertical field of view
// spans. Worlds draw before the UI, the lower `depth` first.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // degrees, top to bottom of the canvas
  float nearClip = 0.3f;
  float farClip = 1000;
  int depth = 0;
  // What shows where the world has nothing: the colour, with the picture over the canvas if any.
  std::optional<Color> backgroundColor;
  Sprite background;

  struct Projected {
    Vec2 canvas;  // reference units, y down
    float depth;  // distance along the view
  };
  // Where a point of the world appears, or nothing when it lies outside the near and far planes.
  std::optional<Projected> Project(Vec3 world) const;

  // From the world into the camera's own axes: x right, y up, z along the view.
  Matrix4x4 WorldToView() const;
  // Reference units on the canvas per unit of view x or y at a view depth of one.
  float Focal() const;
  static Vec2 ToCanvas(Vec3 view, float focal);
};

}  // namespace vz
