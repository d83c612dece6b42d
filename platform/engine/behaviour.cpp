/*
 * Keeps a component's coroutines and named delayed calls, and registers with the engine when there
 * is something to run. StepRoutines and RunDueInvokes then do the work. Either may run code that
 * adds, stops or cancels entries of the list being walked, so entries are marked during the walk
 * and erased after it, and the walk ends early once the component is no longer alive.
 */
#include "platform/engine/behaviour.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vz {

Behaviour::Behaviour() = default;

// A registryIndex below zero means the engine does not hold this component, so there is nothing to
// unregister.
Behaviour::~Behaviour() {
  MarkDead();
  if (Engine* engine = Service<Engine>::Get(); engine && lifecycle_.registryIndex >= 0) engine->Unregister(*this);
}

Transform& Behaviour::transform() const { return gameObject_->transform; }

bool Behaviour::isActiveAndEnabled() const { return enabled && gameObject_ && gameObject_->activeInHierarchy(); }

int Behaviour::StartCoroutine(Routine routine) {
  if (gameObject_ && !gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name + "' is inactive");
    // Ids start at 1, so 0 can stand for a routine that did not start.
    return 0;
  }
  int id = nextRoutineId_++;
  if (routine.Step()) return id;  // finished without waiting
  // Each slot has its own allocation, so the reference StepRoutines holds stays valid when a
  // routine starts another and the vector grows.
  routines_.push_back(std::make_unique<RoutineSlot>(RoutineSlot{id, std::move(routine)}));
  if (Engine* engine = Service<Engine>::Get()) engine->WatchRoutines(*this);
  return id;
}

void Behaviour::StopCoroutine(int id) {
  for (auto& slot : routines_)
    if (slot->id == id) slot->stopped = true;
  // During a step the slot is only marked, since erasing it would destroy a routine that may be
  // running; StepRoutines erases it afterwards.
  if (!steppingRoutines_) std::erase_if(routines_, [](const auto& s) { return s->stopped; });
}

void Behaviour::StopAllCoroutines() {
  for (auto& slot : routines_) slot->stopped = true;
  // A routine may stop its own component's routines; its frame is destroyed once it has suspended.
  if (!steppingRoutines_) routines_.clear();
}

void Behaviour::StepRoutines() {
  if (routines_.empty()) return;
  steppingRoutines_ = true;
  std::size_t count = routines_.size();  // routines started during the phase run from the next one
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    RoutineSlot& slot = *routines_[i];
    if (slot.stopped) continue;
    if (slot.routine.Step()) slot.stopped = true;
    if (!IsAlive()) break;
  }
  steppingRoutines_ = false;
  std::erase_if(routines_, [](const auto& s) { return s->stopped; });
}

// Registering a name again replaces its call. Names are looked up when an invoke falls due, so a
// method may be registered after Invoke.
void Behaviour::Method(std::string name, std::function<void()> call) {
  for (auto& m : methods_)
    if (m.name == name) {
      m.call = std::move(call);
      return;
    }
  methods_.push_back({std::move(name), std::move(call)});
}

void Behaviour::Invoke(const std::string& name, float delaySeconds) {
  invokes_.push_back({name, Time::GameTime() + delaySeconds, -1});
  if (Engine* engine = Service<Engine>::Get()) engine->WatchInvokes(*this);
}

void Behaviour::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds) {
  // The floor of 1 ms keeps the due time moving forward even for a zero or negative interval.
  invokes_.push_back({name, Time::GameTime() + delaySeconds, std::max(repeatSeconds, 0.001f)});
  if (Engine* engine = Service<Engine>::Get()) engine->WatchInvokes(*this);
}

void Behaviour::CancelInvoke(const std::string& name) {
  // Only marked, because RunDueInvokes may be walking the list by index; it erases them at its
  // end.
  for (auto& i : invokes_)
    if (i.name == name) i.cancelled = true;
}

void Behaviour::CancelInvoke() {
  for (auto& i : invokes_) i.cancelled = true;
}

bool Behaviour::IsInvoking(const std::string& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const PendingInvoke& i) { return !i.cancelled && i.name == name; });
}

void Behaviour::RunDueInvokes(double gameTime) {
  if (invokes_.empty()) return;
  std::size_t count = invokes_.size();
  for (std::size_t i = 0; i < count && i < invokes_.size(); ++i) {
    // Copy: the call may add invokes and move the vector.
    PendingInvoke due = invokes_[i];
    // The small tolerance keeps a rounding error in the summed times from delaying a call by a
    // frame.
    if (due.cancelled || due.due > gameTime + 1e-9) continue;
    // A repeat counts from the due time, not from now, so lateness does not build up: due at 1.0
    // with repeat 0.5 and run at 1.2, it is next due at 1.5.
    if (due.repeat < 0)
      invokes_[i].cancelled = true;
    else
      invokes_[i].due += due.repeat;
    auto method = std::find_if(methods_.begin(), methods_.end(), [&](const NamedMethod& m) { return m.name == due.name; });
    if (method == methods_.end()) {
      Log::Error("Trying to Invoke method: " + due.name + " couldn't be called.");
      invokes_[i].cancelled = true;
      continue;
    }
    // Copied because the call may register methods, which can move or replace the stored function
    // while it runs.
    auto call = method->call;
    call();
    if (!IsAlive()) return;
  }
  std::erase_if(invokes_, [](const PendingInvoke& i) { return i.cancelled; });
}

}  // namespace vz
