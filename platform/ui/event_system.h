#pragma once

#include <map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/input/input.h"

namespace vz {

class GameObject;
class ScrollRect;

// Routes the frame's pointer and wheel events to the objects under them (see the README for the
// rules). Each engine's UiSystem holds one and runs it in the Input phase.
class EventSystem {
 public:
  // The mouse keeps hovering after a release; every other pointer is a finger, which leaves the
  // screen when lifted.
  static constexpr int kMousePointer = 0;

  // How far the finger moves inside a scroll view before the press becomes a scroll.
  float dragThreshold = 24;

  void Process(const std::vector<PointerEvent>& pointers, const std::vector<ScrollEvent>& scrolls);

  // The object that the press of the pointer went to, while it is held.
  GameObject* PressedObject(int pointerId = 0) const;

  // The topmost active object that takes taps at a canvas point: one with an enabled graphic that is
  // a raycast target, or an enabled scroll view, inside the clipping of the scroll views above it.
  static GameObject* Raycast(Vec2 point);
  // The nearest object at or above `hit` with an enabled pointer handler.
  static GameObject* HandlerObject(GameObject* hit);
  // Queues a press and a release at the centre of the object's rectangle; returns the point.
  static Vec2 QueueTap(Input& input, const GameObject& object);

 private:
  struct Pointer {
    bool down = false;
    bool dragging = false;
    Vec2 pressPosition, last;
    Ref<GameObject> pressed;
    Ref<ScrollRect> scroll;
    std::vector<Ref<GameObject>> hovered;  // handler objects under the pointer, nearest first
  };
  void Down(Pointer& p, const PointerEvent& e);
  void Move(Pointer& p, const PointerEvent& e);
  void Up(Pointer& p, const PointerEvent& e);
  void Hover(Pointer& p, GameObject* hit, const PointerEvent& e);

  std::map<int, Pointer> pointers_;
};

}  // namespace vz
