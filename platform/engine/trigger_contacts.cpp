/*
 * Finds which colliders begin to touch on a step. Step refreshes the world shapes of the active
 * entries, sorts the list by left edge, sweeps it for touching pairs and compares them with the
 * previous step's set. Cheap checks come before the exact sphere and turned-box tests. Handlers
 * run last, once the new set is in place, because they may change the objects and the list.
 */
#include "platform/engine/trigger_contacts.h"

#include <cmath>

#include "platform/engine/box_collider.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sphere_collider.h"

namespace vz {
namespace {

// The smaller id goes in the upper half, so a pair has one key whichever way round the sweep meets
// it: ids 3 and 7 give (3 << 32) | 7 in both orders.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

bool BoxesOverlap(const TriggerContacts::Shape& a, const TriggerContacts::Shape& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

bool SphereTouchesBox(const TriggerContacts::Shape& sphere, const TriggerContacts::Shape& box) {
  Vec3 d = sphere.center - box.center;
  Vec3 closest = box.center;
  // Clamping the offset along each axis gives the box's nearest point. With half size 1 and a
  // sphere of radius 2 centred 3 away along an axis, 3 clamps to 1, the gap is 2, and 4 <= 4
  // counts as touching.
  for (int k = 0; k < 3; ++k)
    closest += box.axes[k] * std::clamp(Vec3::Dot(d, box.axes[k]), -box.half[k], box.half[k]);
  Vec3 gap = sphere.center - closest;
  return Vec3::Dot(gap, gap) <= sphere.radius * sphere.radius;
}

// Separating axes of two turned boxes: their six face normals and the nine crossings of their edges.
bool BoxTouchesBox(const TriggerContacts::Shape& a, const TriggerContacts::Shape& b) {
  constexpr float kParallel = 1e-6f;  // keeps the edge crossings of parallel edges from deciding
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vec3::Dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + kParallel;
    }
  Vec3 d = b.center - a.center;
  float t[3] = {Vec3::Dot(d, a.axes[0]), Vec3::Dot(d, a.axes[1]), Vec3::Dot(d, a.axes[2])};
  for (int i = 0; i < 3; ++i) {
    // Reach of b along a's face normal. A cube of half size 1 turned 45 degrees about z reaches
    // about 1.414 along x, so an equal unturned cube is clear of it beyond about 2.414.
    float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
    if (std::abs(t[i]) > a.half[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + b.half[j]) return false;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // Edges i and j have no extent along their own crossing, so only the other two half sizes of
      // each box count. The axis is not brought to length one, which scales both sides alike.
      float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
      float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  return true;
}

void TellComponents(const Ref<GameObject>& target, const Ref<GameObject>& other) {
  if (!target || !other) return;
  // By index: a handler may add components.
  for (std::size_t i = 0; i < target->components().size(); ++i) {
    Behaviour& component = *target->components()[i];
    if (component.isActiveAndEnabled()) component.OnTriggerEnter(*other);
    // The handler just called may have destroyed either object.
    if (!target || !other) return;
  }
}

}  // namespace

void TriggerContacts::Add(Collider& collider) {
  // Zero marks a collider not yet registered, so ids start at 1 and a second Add does nothing.
  if (collider.contactId != 0) return;
  collider.contactId = nextId_++;
  entries_.push_back({&collider, collider.contactId, {}, false});
}

void TriggerContacts::Step() {
  // A destroyed collider's entry reads empty; its contacts drop out below, as they are not found again.
  std::erase_if(entries_, [](const Entry& e) { return !e.collider; });
  for (Entry& e : entries_) {
    // An inactive entry keeps its old shape and its place in the order; the sweep skips it by this
    // flag.
    e.live = e.collider->isActiveAndEnabled();
    if (e.live) e.shape = WorldShape(*e.collider);
  }
  // Insertion sort by the left edge: nearly sorted already, since things move little per step.
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    if (!(entries_[i - 1].shape.min.x > entries_[i].shape.min.x)) continue;
    Entry moving = std::move(entries_[i]);
    std::size_t j = i;
    for (; j > 0 && entries_[j - 1].shape.min.x > moving.shape.min.x; --j) entries_[j] = std::move(entries_[j - 1]);
    entries_[j] = std::move(moving);
  }

  struct Begun {
    Ref<GameObject> a, b;
  };
  std::vector<Begun> begun;
  now_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    if (!a.live) continue;
    // Sorted left edges let the scan stop early: if a spans 0 to 2, an entry starting at 2.5 ends
    // it, as later ones start no further left.
    for (std::size_t j = i + 1; j < entries_.size() && entries_[j].shape.min.x <= a.shape.max.x; ++j) {
      const Entry& b = entries_[j];
      if (!b.live || !(a.collider->isTrigger || b.collider->isTrigger)) continue;
      if (&a.collider->gameObject() == &b.collider->gameObject() || !BoxesOverlap(a.shape, b.shape)) continue;
      if (!Touch(a.shape, b.shape)) continue;
      std::uint64_t key = PairKey(a.id, b.id);
      now_.insert(key);
      if (!touching_.contains(key)) begun.push_back({&a.collider->gameObject(), &b.collider->gameObject()});
    }
  }
  touching_.swap(now_);
  // Told only after the sweep: a handler that adds a collider grows entries_, which would
  // invalidate the references a and b.
  for (const Begun& pair : begun) {
    TellComponents(pair.a, pair.b);
    TellComponents(pair.b, pair.a);
  }
}

TriggerContacts::Shape TriggerContacts::WorldShape(const Collider& collider) {
  Matrix4x4 m = collider.gameObject().LocalToWorldMatrix();
  Shape s;
  s.center = m.MultiplyPoint(collider.center);
  if (collider.shape() == Collider::Shape::Sphere) {
    s.radius = std::abs(static_cast<const SphereCollider&>(collider).radius) * m.MaxScale();
    Vec3 r{s.radius, s.radius, s.radius};
    s.min = s.center - r;
    s.max = s.center + r;
    return s;
  }
  // Whatever is not a sphere is cast to BoxCollider below, so a further kind of collider needs its
  // own branch before this.
  s.box = true;
  const Vec3 size = static_cast<const BoxCollider&>(collider).size;
  const float sizes[3] = {size.x, size.y, size.z};
  Vec3 extent;
  for (int k = 0; k < 3; ++k) {
    Vec3 column{m.m[0][k], m.m[1][k], m.m[2][k]};
    float length = column.Length();
    Vec3 unit{k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f};
    // The column is a local axis in the world, its length the scale. At scale zero the unit axis
    // avoids a division by zero, and the half size becomes 0.
    s.axes[k] = length > 0 ? column / length : unit;
    s.half[k] = std::abs(sizes[k]) / 2 * length;
    extent += Vec3{std::abs(s.axes[k].x), std::abs(s.axes[k].y), std::abs(s.axes[k].z)} * s.half[k];
  }
  s.min = s.center - extent;
  s.max = s.center + extent;
  return s;
}

bool TriggerContacts::Touch(const Shape& a, const Shape& b) {
  if (!a.box && !b.box) {
    Vec3 d = a.center - b.center;
    float reach = a.radius + b.radius;
    return Vec3::Dot(d, d) <= reach * reach;
  }
  if (a.box && b.box) return BoxTouchesBox(a, b);
  return a.box ? SphereTouchesBox(b, a) : SphereTouchesBox(a, b);
}

}  // namespace vz
