#pragma once

#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/render/sprite.h"

namespace vz {

// A picture in the world: a billboard that always faces the camera upright (a character drawn as
// a picture), or a flat quad in its object's x and y plane.
class SpriteRenderer : public Behaviour {
 public:
  Sprite sprite;
  Color color;
  Vec2 size{1, 1};          // world units before the object's scale
  Vec2 pivot{0.5f, 0};      // the picture's point at the object's place: 0.5, 0 is its bottom middle
  bool billboard = true;
  int layer = 1;            // as MeshRenderer's

  std::unique_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
};

}  // namespace vz
