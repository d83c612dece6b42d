#pragma once

#include "platform/ui/pointer_event_data.h"

namespace vz {

// Implemented by components that react to the finger. The event system finds the topmost graphic
// that takes taps and gives the events to the nearest object at or above it that has an enabled
// component implementing this; every such component of that object receives them.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  // To the pressed object, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData&) {}
  // When the pointer is released over the object it pressed.
  virtual void OnPointerClick(const PointerEventData&) {}
  // The press was taken over by a scroll view's drag: no up or click follows.
  virtual void OnPointerCancel(const PointerEventData&) {}
  // Moves of the pointer while this object is pressed, when it WantsDrag.
  virtual void OnDrag(const PointerEventData&) {}
  // A handler that drags itself (a slider) keeps its press when the finger moves inside a scroll view.
  virtual bool WantsDrag() const { return false; }
};

}  // namespace vz
