/*
 * Keeps unfinished routines and resumes them on each Step. Those started during a Step wait in a
 * second list, because growing the vector being looped over would invalidate the loop.
 */
#include "platform/engine/routine_host.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace vz {

void RoutineHost::Start(Routine routine) {
  if (routine.Step()) return;  // finished without waiting
  (stepping_ ? started_ : routines_).push_back(std::move(routine));
}

void RoutineHost::Step() {
  stepping_ = true;
  for (Routine& routine : routines_) routine.Step();
  stepping_ = false;
  std::erase_if(routines_, [](const Routine& r) { return r.Done(); });
  for (Routine& routine : started_) routines_.push_back(std::move(routine));
  started_.clear();
}

void RoutineHost::StepEachFrame(Engine& engine) {
  // The hook holds the host weakly, so it does nothing once the host is gone.
  engine.AddPhaseHook(FramePhase::EndOfFrame, [host = std::weak_ptr<RoutineHost*>(self_)] {
    if (auto alive = host.lock()) (*alive)->Step();
  });
}

}  // namespace vz
