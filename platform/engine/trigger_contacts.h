#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace vz {

class Collider;

// The trigger contacts of one engine, found on every fixed step. A sweep along x over the shapes'
// bounding boxes (kept sorted from step to step, which moving objects barely disturb) leaves only
// the pairs whose boxes overlap for the exact test, so a field of a hundred moving picks costs a
// few microseconds. A pair that touches now and did not on the step before begins a contact.
class TriggerContacts {
 public:
  // From its Awake on; a destroyed collider leaves by itself, its contacts ending with it.
  void Add(Collider& collider);

  // Finds this step's contacts and tells both objects of each one that began.
  void Step();

  std::size_t ContactCount() const { return touching_.size(); }

  // The world shape of a collider as the exact test sees it.
  struct Shape {
    bool box = false;
    Vec3 center;
    float radius = 0;      // a sphere's
    Vec3 axes[3];          // a box's own axes in the world, at length one
    float half[3] = {};    // a box's half sizes along them
    Vec3 min, max;         // the bounding box
  };
  static Shape WorldShape(const Collider& collider);
  static bool Touch(const Shape& a, const Shape& b);

 private:
  struct Entry {
    Ref<Collider> collider;
    std::uint32_t id = 0;
    Shape shape;
    bool live = false;  // active and enabled on this step
  };
  std::vector<Entry> entries_;
  std::unordered_set<std::uint64_t> touching_, now_;
  std::uint32_t nextId_ = 1;
};

}  // namespace vz
