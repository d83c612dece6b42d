#pragma once

#include "platform/engine/collider.h"

namespace vz {

// A ball about `center`; the object's largest scale stretches its radius.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  Shape shape() const override { return Shape::Sphere; }
  std::unique_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
};

}  // namespace vz
