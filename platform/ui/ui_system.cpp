#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/animator.h"
#include "platform/render/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/layout_group.h"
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
    self->focus.Process(input, self->LiveSelectablesInOrder(), self->editing && self->editing->isEditing());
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
void UiSystem::SetLive(Selectable& selectable, bool live) {
  if (live) {
    if (!liveSelectables_.empty() && liveSelectables_.back()->serial() > selectable.serial()) liveUnordered_ = true;
    liveSelectables_.push_back(&selectable);
  } else {
    std::erase(liveSelectables_, &selectable);
  }
}
void UiSystem::Remove(Selectable& selectable) { std::erase(liveSelectables_, &selectable); }

void UiSystem::SetLive(LayoutGroup& group, bool live) {
  if (live)
    liveGroups_.push_back(&group);
  else
    std::erase(liveGroups_, &group);
}

void UiSystem::ApplyLayoutGroups() {
  // Depth decides the order: a group depends only on the groups below it.
  struct Placed {
    LayoutGroup* group;
    int depth;
  };
  std::vector<Placed> groups;
  groups.reserve(liveGroups_.size());
  for (LayoutGroup* g : liveGroups_) {
    if (!g->enabled) continue;
    int depth = 0;
    const GameObject* root = &g->gameObject();
    for (; root->parent(); root = root->parent()) ++depth;
    if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->enabled) groups.push_back({g, depth});
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
  for (const Placed& p : groups) p.group->Apply();
}

void UiSystem::Animate() {
  // Over copies: a step may create or destroy components.
  std::vector<Ref<Animator>> animators(animators_.begin(), animators_.end());
  for (auto& a : animators)
    if (a && a->lifecycle().awoken && a->isActiveAndEnabled())
      a->Step(a->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  StepTints(Time::UnscaledDeltaTime());
  Layout::Update();
}

const std::vector<Selectable*>& UiSystem::LiveSelectablesInOrder() {
  if (liveUnordered_) {
    std::sort(liveSelectables_.begin(), liveSelectables_.end(),
              [](const Selectable* a, const Selectable* b) { return a->serial() < b->serial(); });
    liveUnordered_ = false;
  }
  return liveSelectables_;
}

void UiSystem::StepTints(float realDelta) {
  // A tint step writes only its graphic's tint: nothing is made or destroyed meanwhile.
  for (Selectable* s : LiveSelectablesInOrder()) s->StepTint(realDelta);
}

// A scene made live at the end of a frame is drawn before any of its frames ran: place it and give
// its buttons their tints now (a first tint is instant; a tint already fading moves no further).
void UiSystem::Settle() {
  Layout::Update();
  StepTints(0);
}

}  // namespace vz
