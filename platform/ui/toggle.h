#pragma once

#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/selectable.h"

namespace vz {

// An on/off switch. A tap flips it; every change of its state, by a tap or by SetIsOn, raises
// onValueChanged with the new state.
class Toggle : public Selectable {
 public:
  // The check mark: enabled while the toggle is on.
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void Awake() override;
  void OnPointerClick(const PointerEventData&) override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace vz
