#pragma once

#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/selectable.h"

namespace vz {

class GameObject;

// A horizontal value bar, left (minValue) to right (maxValue). Pressing or dragging on it sets the
// value from the finger's place across its rectangle; every change raises onValueChanged.
class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // The filled part: its right anchor follows the value. The handle: both its x anchors do.
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;

  void Awake() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  bool WantsDrag() const override { return true; }

 private:
  void SetFromPointer(const PointerEventData& data);
  void ShowValue();
  float value_ = 0;
};

}  // namespace vz
