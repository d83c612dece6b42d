/*
 * Keeps an on/off flag and its graphic in step.
 */
#include "platform/ui/toggle.h"

namespace vz {

void Toggle::SetIsOn(bool value) {
  // A listener that sets the value it was just given stops here, so it cannot loop.
  if (value == isOn_) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->enabled = isOn_;
}

}  // namespace vz
