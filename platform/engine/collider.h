#pragma once

#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace vz {

// A shape of the 3D world that meets others in trigger contacts. Contacts are checked on every
// fixed step between the active, enabled colliders of the loaded scenes where at least one of the
// two is a trigger; when two begin to touch, every active, enabled component of both objects gets
// OnTriggerEnter with the other's object, once for as long as they keep touching.
class Collider : public Behaviour {
 public:
  enum class Shape { Sphere, Box };

  bool isTrigger = false;
  Vec3 center;  // in the object's own space

  virtual Shape shape() const = 0;

  void Awake() override;

  // Engine internals: the collider's number among the contacts, for as long as it lives.
  std::uint32_t contactId = 0;

 protected:
  Collider() = default;
  Collider(const Collider& other) : Behaviour(other), isTrigger(other.isTrigger), center(other.center) {}
};

}  // namespace vz
