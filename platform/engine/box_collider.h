#pragma once

#include "platform/engine/collider.h"

namespace vz {

// A box about `center`, along the object's own axes, turned and scaled with it.
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};

  Shape shape() const override { return Shape::Box; }
  std::unique_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
};

}  // namespace vz
