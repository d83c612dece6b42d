/*
 * Moves a knob by finger or keys and reports when the control is taken and let go. Both inputs end
 * in Place, which clamps the position, and in Hold, which merges them into one pressed state.
 */
#include "platform/ui/drag_knob.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/layout.h"

namespace vz {

void DragKnob::Update() {
  const Input& input = Service<Engine>::Get()->input();
  bool left = input.GetKey(Key::Left) || input.GetKey(Key::A), right = input.GetKey(Key::Right) || input.GetKey(Key::D);
  bool up = input.GetKey(Key::Up) || input.GetKey(Key::W), down = input.GetKey(Key::Down) || input.GetKey(Key::S);
  // Up the screen is towards smaller y.
  Vec2 direction{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (down ? 1.0f : 0.0f) - (up ? 1.0f : 0.0f)};
  bool anyKey = left || right || up || down;
  // Called each frame, so letting go of the last key is noticed. Opposite keys count as held
  // although their directions cancel out.
  Hold(false, anyKey);
  if (knob && (direction.x != 0 || direction.y != 0)) {
    Vec3 at = knob->transform.position;
    Place(Vec2{at.x, at.y} + direction * (keySpeed * Time::DeltaTime()));
  }
}

void DragKnob::OnDisable() {
  bool was = pressed();
  // Both flags clear before the event, so its handlers see pressed() false.
  pointerHeld_ = keysHeld_ = false;
  if (was) onRelease.Invoke();
}

void DragKnob::OnPointerDown(const PointerEventData& data) {
  MoveUnder(data.position);
  Hold(true, true);
}

void DragKnob::OnDrag(const PointerEventData& data) {
  if (pointerHeld_) MoveUnder(data.position);
}

void DragKnob::OnPointerUp(const PointerEventData&) { Hold(true, false); }

void DragKnob::MoveUnder(Vec2 point) {
  if (!knob || !knob->parent()) return;
  // The point in the parent's own units, and where the knob's centre lies there now.
  Layout::Space space = Layout::SpaceOf(*knob->parent());
  if (space.sx == 0 || space.sy == 0) return;
  Vec2 local{(point.x - space.tx) / space.sx, (point.y - space.ty) / space.sy};
  Vec2 centre = Layout::PlaceBox(*knob, space.rect).Center();
  Vec3 at = knob->transform.position;
  // Adding the difference means anchors and pivot need no separate handling: local x 100 and
  // centre x 90 move the knob by 10.
  Place(Vec2{at.x, at.y} + (local - centre));
}

void DragKnob::Place(Vec2 position) {
  Vec3& at = knob->transform.position;
  at.x = std::clamp(position.x, limits.x, limits.xMax());
  at.y = std::clamp(position.y, limits.y, limits.yMax());
}

void DragKnob::Hold(bool pointer, bool held) {
  bool was = pressed();
  (pointer ? pointerHeld_ : keysHeld_) = held;
  // A key pressed while the finger already holds leaves pressed() unchanged and raises nothing.
  if (!was && pressed()) onPress.Invoke();
  if (was && !pressed()) onRelease.Invoke();
}

}  // namespace vz
