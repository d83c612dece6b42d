#include "audio/button_long_press.h"

namespace vz {

namespace {
const char* const kOnLongPress = "OnLongPress";
}

ButtonLongPress::ButtonLongPress() { Method(kOnLongPress, [this] { OnLongPress(); }); }

void ButtonLongPress::OnPointerDown(const PointerEventData&) {
  held = false;
  Invoke(kOnLongPress, holdTime);
}

void ButtonLongPress::OnPointerUp(const PointerEventData&) {
  CancelInvoke(kOnLongPress);
  if (!held) onClick.Invoke();
}

void ButtonLongPress::OnPointerExit(const PointerEventData&) {
  // Leaving only forgets the long press; the release still counts as a tap.
  CancelInvoke(kOnLongPress);
}

void ButtonLongPress::OnLongPress() {
  held = true;
  onLongPress.Invoke();
}

}  // namespace vz
