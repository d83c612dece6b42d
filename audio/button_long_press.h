#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/ui/pointer_handler.h"

namespace vz {

// Tells a tap from a long press on its object: holding for `holdTime` seconds runs onLongPress,
// and the release then runs nothing; an earlier release runs onClick, even off the object.
class ButtonLongPress : public Behaviour, public PointerHandler {
 public:
  ButtonLongPress();

  float holdTime = 1.0f;
  bool held = false;  // the long press of the current touch has fired
  Event<> onClick;
  Event<> onLongPress;

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerExit(const PointerEventData&) override;
  void OnLongPress();  // scheduled by pointer-down
};

}  // namespace vz
