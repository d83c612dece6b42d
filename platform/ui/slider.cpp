/*
 * Keeps a value within its bounds and mirrors it in the x anchors of the fill and the handle.
 * Presses and drags become a fraction of the rectangle's width, then a value handed to SetValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/layout.h"

namespace vz {

void Slider::SetValue(float value) {
  float before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping and rounding: with whole numbers, going from 2.1 to 2.4 stores 2 both
  // times and raises nothing.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  // The bounds may be given in reverse, but std::clamp needs them in order.
  float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  value = std::clamp(value, low, high);
  if (wholeNumbers) value = std::round(value);
  value_ = value;
  ShowValue();
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Awake() {
  Selectable::Awake();
  // Brings the value within bounds set after construction and places the fill and handle, without
  // raising the event.
  SetValueWithoutNotify(value_);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  SetFromPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data); }

void Slider::SetFromPointer(const PointerEventData& data) {
  if (!IsInteractable()) return;
  Rect area = Layout::WorldRect(gameObject());
  if (area.width <= 0) return;
  float t = std::clamp((data.position.x - area.x) / area.width, 0.0f, 1.0f);
  // Bounds of 10 and 20 with the finger a quarter across give 12.5.
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::ShowValue() {
  float t = NormalizedValue();
  if (GameObject* fill = fillRect.get()) {
    fill->layout.anchorMin.x = 0;
    fill->layout.anchorMax.x = t;
  }
  if (GameObject* handle = handleRect.get()) handle->layout.anchorMin.x = handle->layout.anchorMax.x = t;
}

}  // namespace vz
