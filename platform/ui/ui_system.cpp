#include "platform/ui/ui_system.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"

namespace vz {

EventSystem& UiSystem::Install(Engine& engine) {
  auto events = std::make_shared<EventSystem>();
  engine.AddPhaseHook(FramePhase::Input, [events, &engine] {
    Layout::Update();
    events->Process(engine.input().PointerEvents(), engine.input().ScrollEvents());
  });
  engine.AddPhaseHook(FramePhase::Animate, [] {
    Animator::StepAll();
    Selectable::StepAllTints(Time::UnscaledDeltaTime());
    Layout::Update();
  });
  return *events;
}

}  // namespace vz
