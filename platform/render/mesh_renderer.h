#pragma once

#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

namespace vz {

// Draws a mesh at its object's place in the world, for every camera of the scene.
class MeshRenderer : public Behaviour {
 public:
  std::shared_ptr<const Mesh> mesh;  // shared by every copy of a template
  Color color;                       // times the mesh's own colours
  Sprite texture;                    // none: the colours alone
  bool lit = true;                   // flat shading from the scene's light; off: the colours as they are
  bool doubleSided = false;          // thin things seen from both sides
  // Lower layers draw first whatever their depth (the ground under everything on it); within a
  // layer the farther triangles come first.
  int layer = 1;

  std::unique_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
};

}  // namespace vz
