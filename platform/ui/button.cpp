/*
 * Raises onClick for a pointer click, provided the button is interactable.
 */
#include "platform/ui/button.h"

namespace vz {

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace vz
