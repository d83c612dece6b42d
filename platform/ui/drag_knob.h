#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/rect.h"
#include "platform/ui/pointer_handler.h"

namespace vz {

class GameObject;

// A knob that follows the finger. A press on this object's graphic moves `knob` under the finger
// and a drag keeps it there, within `limits`: the knob's position (transform x, y) as its parent's
// space measures it, so a scaled parent sets how far a reference unit moves it. On a desktop the
// arrow keys and W, A, S, D move the knob too, `keySpeed` position units a second. `onPress` comes
// when the control is taken (finger or keys) and `onRelease` when the last of them lets go, or
// when the control is hidden meanwhile.
class DragKnob : public Behaviour, public PointerHandler {
 public:
  Ref<GameObject> knob;
  Rect limits{-1, -1, 2, 2};
  float keySpeed = 4;
  Event<> onPress;
  Event<> onRelease;

  bool pressed() const { return pointerHeld_ || keysHeld_; }

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerCancel(const PointerEventData& data) override { OnPointerUp(data); }
  bool WantsDrag() const override { return true; }

 private:
  void MoveUnder(Vec2 canvasPoint);
  void Place(Vec2 position);
  void Hold(bool pointer, bool held);

  bool pointerHeld_ = false;
  bool keysHeld_ = false;
};

}  // namespace vz
