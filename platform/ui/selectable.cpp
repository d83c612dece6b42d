/*
 * Turns pointer events into a state, the state into a colour, and fades the target graphic's tint
 * towards it. The handlers just set flags; StepTint reads them later, works out the goal and
 * starts a new fade when the goal differs from the one in progress. The widget reports to the UI
 * system when its object becomes active or inactive, and removes itself on destruction if still
 * live.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/service.h"
#include "platform/ui/ui_system.h"

namespace vz {

namespace {
unsigned long nextSerial = 0;
}

Selectable::Selectable() : ui_(Service<UiSystem>::Get()), serial_(nextSerial++) {}

Selectable::~Selectable() {
  if (ui_ && live_) ui_->Remove(*this);
}

Selectable::State Selectable::CurrentState() const {
  // The order of these tests is the priority: a pressed widget that is also selected shows
  // Pressed, and one that is not interactable shows Disabled even with enabled cleared.
  if (!interactable) return State::Disabled;
  if (!enabled) return State::Normal;
  if (IsPressed()) return State::Pressed;
  if (selected) return State::Selected;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::TargetTint() const {
  Color c = colors.normalColor;
  switch (CurrentState()) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Selected: c = colors.selectedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  // A multiplier above 1 brightens up to the cap: 0.8 times 1.5 is 1.2, stored as 1. Alpha is
  // scaled too.
  float m = colors.colorMultiplier;
  return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnActiveInHierarchyChanged(bool active) {
  if (active == live_ || !ui_) return;
  live_ = active;
  ui_->SetLive(*this, active);
}

void Selectable::OnEnable() { fadeStarted_ = false; }  // the first tint after activation is instant

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = false;
  fadeStarted_ = false;
}

void Selectable::OnPointerEnter(const PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { pointerInside_ = false; }
void Selectable::OnPointerDown(const PointerEventData&) {
  // A press that begins while the widget is not interactable leaves the flag clear, so making it
  // interactable mid-press does not show it pressed.
  if (IsInteractable()) pointerDown_ = true;
}
// A tap ends the hover as well: a mouse resting on the button after a tap would keep it
// highlighted, which reads as a mark of what was played. It highlights again once re-entered.
void Selectable::OnPointerUp(const PointerEventData&) { pointerDown_ = pointerInside_ = false; }
// The hover flag is kept, unlike after a release, so a pointer still inside leaves the widget
// highlighted.
void Selectable::OnPointerCancel(const PointerEventData&) { pointerDown_ = false; }

void Selectable::StepTint(float deltaTime) {
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  if (!enabled) pointerInside_ = pointerDown_ = false;  // no events reach it, so no state lingers
  Color goal = TargetTint();
  // Taking this path for a duration of 0 or less also keeps the division at the end from having a
  // zero divisor.
  if (!fadeStarted_ || colors.fadeDuration <= 0) {
    fadeStarted_ = true;
    fadeFrom_ = fadeTo_ = goal;
    fadeElapsed_ = colors.fadeDuration;
    graphic->tint = goal;
    return;
  }
  // A new fade starts from the tint on display, so a change of state halfway through a fade causes
  // no jump.
  if (!(goal == fadeTo_)) {
    fadeFrom_ = graphic->tint;
    fadeTo_ = goal;
    fadeElapsed_ = 0;
  }
  fadeElapsed_ = std::min(colors.fadeDuration, fadeElapsed_ + deltaTime);
  graphic->tint = Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / colors.fadeDuration);
}

}  // namespace vz
