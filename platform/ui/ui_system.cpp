#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"

namespace vz {

UiSystem::UiSystem(Engine& engine) {
  Ref<UiSystem> self = this;
  engine.AddPhaseHook(FramePhase::Input, [self, &engine] {
    if (!self) return;
    Layout::Update();
    self->events.Process(engine.input().PointerEvents(), engine.input().ScrollEvents());
  });
  engine.AddPhaseHook(FramePhase::Animate, [self] {
    if (self) self->Animate();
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
  std::vector<Ref<Selectable>> selectables(selectables_.begin(), selectables_.end());
  const float realDelta = Time::UnscaledDeltaTime();
  for (auto& s : selectables)
    if (s && s->lifecycle().awoken && s->gameObject().activeInHierarchy()) s->StepTint(realDelta);
  Layout::Update();
}

}  // namespace vz
