#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"

namespace vz {

UiSystem::UiSystem(Engine& engine) {
  Ref<UiSystem> self = this;
  engine.AddPhaseHook(FramePhase::Input, [self, &engine] {
    if (!self) return;
    Layout::Update();
    self->events.Process(engine.input().PointerEvents(), engine.input().ScrollEvents());
    // Tab leaves a text field; the other keys are its own while it takes typing.
    Input& input = engine.input();
    if (self->editing && input.GetKeyDown(Key::Tab)) self->editing->DeactivateInputField();
    self->focus.Process(input, self->selectables_, self->editing && self->editing->isEditing());
  });
  engine.AddPhaseHook(FramePhase::Animate, [self] {
    if (self) self->Animate();
  });
  engine.AddPhaseHook(FramePhase::SceneActivated, [self] {
    if (self) self->Settle();
  });
}

UiSystem::~UiSystem() { MarkDead(); }

void UiSystem::Add(Animator& animator) { animators_.push_back(&animator); }
void UiSystem::Remove(Animator& animator) { std::erase(animators_, &animator); }
void UiSystem::Add(Selectable& selectable) { selectables_.push_back(&selectable); }
void UiSystem::Remove(Selectable& selectable) { std::erase(selectables_, &selectable); }

void UiSystem::Animate() {
  // Over copies: a step may create or destroy components.
  std::vector<Ref<Animator>> animators(animators_.begin(), animators_.end());
  for (auto& a : animators)
    if (a && a->lifecycle().awoken && a->isActiveAndEnabled())
      a->Step(a->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  StepTints(Time::UnscaledDeltaTime());
  Layout::Update();
}

void UiSystem::StepTints(float realDelta) {
  std::vector<Ref<Selectable>> selectables(selectables_.begin(), selectables_.end());
  for (auto& s : selectables)
    if (s && s->lifecycle().awoken && s->gameObject().activeInHierarchy()) s->StepTint(realDelta);
}

// A scene made live at the end of a frame is drawn before any of its frames ran: place it and give
// its buttons their tints now (a first tint is instant; a tint already fading moves no further).
void UiSystem::Settle() {
  Layout::Update();
  StepTints(0);
}

}  // namespace vz
