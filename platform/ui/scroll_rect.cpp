/*
 * Moves a scroll view's content through its top offset, by direct calls, by drags and by a glide.
 * Offset changes go through one setter that clamps and notifies. During a drag DragBy moves the
 * content while LateUpdate samples its speed; after EndDrag, LateUpdate spends that speed as the
 * glide.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/layout.h"

namespace vz {
namespace {
constexpr float kStopSpeed = 1;  // reference units per second
}

bool ScrollRect::CanScroll() const { return vertical && content && isActiveAndEnabled(); }

float ScrollRect::ScrollOffset() const { return content ? content->layout.TopOffset() : 0; }

float ScrollRect::MaxScrollOffset() const {
  if (!content) return 0;
  float viewport = Layout::SpaceOf(gameObject()).rect.height;
  float extent = Layout::SpaceOf(*content).rect.height;
  return std::max(0.0f, extent - viewport);
}

void ScrollRect::SetOffset(float offset) {
  if (!content) return;
  offset = std::clamp(offset, 0.0f, MaxScrollOffset());
  // Pushing on against a bound clamps to the same offset, so listeners hear nothing.
  if (offset == ScrollOffset()) return;
  content->layout.SetTopOffset(offset);
  onValueChanged.Invoke(offset);
}

void ScrollRect::ScrollTo(float offset) {
  velocity_ = 0;
  SetOffset(offset);
}

void ScrollRect::ScrollBy(float delta) { ScrollTo(ScrollOffset() + delta); }

void ScrollRect::BeginDrag() {
  dragging_ = true;
  velocity_ = 0;
  previousOffset_ = ScrollOffset();
}

void ScrollRect::DragBy(float delta) {
  if (dragging_) SetOffset(ScrollOffset() + delta);
}

void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::UnscaledDeltaTime();
  float offset = ScrollOffset();
  // With dt 0.02 the weight is 0.2: a move of 10 units is 500 per second, and from rest velocity_
  // becomes 100.
  if (dragging_) {
    // Smoothed so that one uneven frame does not decide the glide.
    if (dt > 0) velocity_ += ((offset - previousOffset_) / dt - velocity_) * std::min(1.0f, dt * 10);
  } else if (velocity_ != 0 && dt > 0) {
    if (!inertia || !CanScroll()) {
      velocity_ = 0;
    } else {
      float before = offset;
      SetOffset(offset + velocity_ * dt);
      // The power makes the slowdown independent of frame rate: two half-second steps multiply to
      // the same share as one full second.
      velocity_ *= std::pow(decelerationRate, dt);
      // An offset that did not move means a bound was reached, so the glide ends there.
      if (std::abs(velocity_) < kStopSpeed || ScrollOffset() == before) velocity_ = 0;
    }
  }
  float clamped = std::clamp(ScrollOffset(), 0.0f, MaxScrollOffset());
  if (clamped != ScrollOffset()) SetOffset(clamped);
  previousOffset_ = ScrollOffset();
}

}  // namespace vz
