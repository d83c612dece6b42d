#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"

namespace vz {

class GameObject;

// A vertical scroll view. Its own object is the viewport: it clips what is drawn below it and takes
// drags and wheel turns over its whole rectangle. The content is a descendant hung from the
// viewport's top (anchorMin.y = anchorMax.y = 0, usually a group with fitHeight); scrolling moves
// the content's layout box up, so `content->layout.TopOffset()` is the distance scrolled, from 0 to
// content height minus viewport height.
// Scrolling is off while `vertical` or `enabled` is cleared; clipping stays.
class ScrollRect : public Behaviour {
 public:
  Ref<GameObject> content;
  bool vertical = true;
  bool clipContent = true;
  // After a drag the content glides on and slows down.
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second
  float scrollSensitivity = 1;      // wheel: content moved per reference unit of scroll
  Event<float> onValueChanged;      // the new scroll offset, whenever it moved

  bool CanScroll() const;
  float ScrollOffset() const;
  float MaxScrollOffset() const;
  // Both clamp to 0..MaxScrollOffset() and stop a glide.
  void ScrollTo(float offset);
  void ScrollBy(float delta);
  float Velocity() const { return velocity_; }

  // The finger's drag, driven by the event system: positive moves the content up.
  void BeginDrag();
  void DragBy(float delta);
  void EndDrag();
  bool IsDragging() const { return dragging_; }

  // Measures the drag's speed, glides, and keeps the offset inside the bounds when the content shrinks.
  void LateUpdate() override;

 private:
  void SetOffset(float offset);
  float velocity_ = 0;
  float previousOffset_ = 0;
  bool dragging_ = false;
};

}  // namespace vz
