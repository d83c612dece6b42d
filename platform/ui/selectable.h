#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/color_block.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace vz {

class UiSystem;

// Base of the widgets that take taps and tint a target graphic by their state: Button, Toggle, Slider.
// A component with `enabled` cleared receives no pointer events and shows the normal tint;
// one that is not `interactable` receives them, ignores them and shows the disabled tint.
class Selectable : public Behaviour, public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  // The graphic the tints apply to; the graphic on the same object when left empty.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  // Shows the selected tint while neither pressed nor hovered. The event system does not set it.
  bool selected = false;

  ~Selectable() override;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool IsPressed() const { return pointerDown_ && pointerInside_; }
  State CurrentState() const;
  // The state's colour times the multiplier: where the target's tint is heading.
  Color TargetTint() const;

  void Awake() override;
  void OnActiveInHierarchyChanged(bool active) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerEnter(const PointerEventData&) override;
  void OnPointerExit(const PointerEventData&) override;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerCancel(const PointerEventData&) override;

  // Moves the target's tint towards the state's colour; the UI system runs it once a frame after
  // the animators, in real time.
  void StepTint(float deltaTime);
  // Made earlier, lower: the order in which tints are stepped.
  unsigned long serial() const { return serial_; }

 protected:
  Selectable();

 private:
  Ref<UiSystem> ui_;
  unsigned long serial_;
  bool live_ = false;

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool fadeStarted_ = false;
  Color fadeFrom_ = Color::White();
  Color fadeTo_ = Color::White();
  float fadeElapsed_ = 0;
};

}  // namespace vz
