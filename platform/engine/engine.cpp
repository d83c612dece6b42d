/*
 * Runs the frame and keeps the registry of components that it works from. Register gives each
 * component an index in creation order, and the visit lists in State hold those with something to
 * do in a phase. Hooks may create, hide or destroy things in the middle of a phase, so removal
 * only leaves null gaps and destruction is queued. Frame closes the gaps near its end, once
 * destroys and the scene switch are done.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_state.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vz {

Engine::Engine(std::unique_ptr<Clock> clock, DateTime startDate) : state_(std::make_unique<State>()) {
  state_->clock = std::move(clock);
  // All three marks start equal, so the first frame measures only the time since construction.
  state_->lastClock = state_->startClock = state_->dateOrigin = state_->clock->Now();
  state_->startDate = startDate;
  state_->persistent->SetLive(true);
}

Engine::~Engine() {
  // Components of every scene end while the engine still answers them.
  if (state_->asyncLoad) {
    // The load owns the half-built scene, so background work that may still use it has to finish
    // before the load is freed.
    for (auto& r : state_->asyncLoad->running) r.future.wait();
    state_->asyncLoad.reset();
  }
  if (state_->active) state_->active->DestroyAll();
  state_->persistent->DestroyAll();
  // The scenes go while state_ is still whole, so a component that calls back into the engine as
  // it ends finds its lists.
  state_->active.reset();
  state_->persistent.reset();
}

Engine::State& Engine::state() { return *state_; }
Clock& Engine::clock() { return *state_->clock; }
Input& Engine::input() { return state_->input; }
TriggerContacts& Engine::contacts() { return state_->contacts; }
void Engine::SetDeterministic(bool deterministic) { state_->deterministic = deterministic; }
bool Engine::deterministic() const { return state_->deterministic; }
void Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  state_->hooks[static_cast<int>(phase)].push_back(std::move(hook));
}
// Stores the date together with the clock reading at which it held, so the two must change
// together.
void Engine::SetLocalDate(DateTime date) {
  state_->startDate = date;
  state_->dateOrigin = state_->clock->Now();
}
const std::vector<Behaviour*>& Engine::Behaviours() const { return state_->behaviours; }

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> scenes;
  if (state_->active && state_->active->live()) scenes.push_back(state_->active.get());
  scenes.push_back(state_->persistent.get());
  return scenes;
}

// The index is the place in the list and grows with creation, which is what the visit lists are
// sorted by. Registering does not wake the component; GameObject::Attach does that afterwards.
void Engine::Register(Behaviour& behaviour) {
  auto& life = behaviour.lifecycle();
  life.registryIndex = static_cast<int>(state_->behaviours.size());
  state_->behaviours.push_back(&behaviour);
  if (behaviour.gameObject().activeInHierarchy()) FollowActivity(behaviour, true);
}

// Touches only the lists whose bit is set in frameHooks. Repeating a call is harmless, since Visit
// and Unvisit return at once when there is nothing to change.
void Engine::FollowActivity(Behaviour& behaviour, bool activeInHierarchy) {
  auto& life = behaviour.lifecycle();
  if (life.registryIndex < 0) return;
  for (auto list : {Behaviour::kVisitUpdate, Behaviour::kVisitFixedUpdate, Behaviour::kVisitLateUpdate})
    if (life.frameHooks & (1u << list)) {
      if (activeInHierarchy)
        state_->Visit(behaviour, list);
      else
        state_->Unvisit(behaviour, list);
    }
}

// Leaves a null instead of erasing, so the indices of other components and any loop now running
// stay valid until Frame compacts the list.
void Engine::Unregister(Behaviour& behaviour) {
  int index = behaviour.lifecycle().registryIndex;
  if (index >= 0 && index < static_cast<int>(state_->behaviours.size()) && state_->behaviours[index] == &behaviour) {
    state_->behaviours[index] = nullptr;
    state_->behavioursHaveGaps = true;
  }
  for (int list = 0; list < Behaviour::kVisits; ++list) state_->Unvisit(behaviour, static_cast<Behaviour::Visit>(list));
  behaviour.lifecycle().registryIndex = -1;
}

void Engine::Awaken(Behaviour& behaviour) {
  auto& life = behaviour.lifecycle();
  if (life.awoken) return;
  // Set before Awake runs, so a hook that leads back here cannot wake the component twice.
  life.awoken = true;
  if (!life.started && life.registryIndex >= 0) state_->Visit(behaviour, Behaviour::kVisitStart);
  behaviour.Awake();
  behaviour.OnActiveInHierarchyChanged(true);
}

void Engine::WatchInvokes(Behaviour& behaviour) {
  if (behaviour.lifecycle().registryIndex >= 0) state_->Visit(behaviour, Behaviour::kVisitInvokes);
}

void Engine::WatchRoutines(Behaviour& behaviour) {
  if (behaviour.lifecycle().registryIndex >= 0) state_->Visit(behaviour, Behaviour::kVisitRoutines);
}

void Engine::BringToLife(Behaviour& behaviour) {
  auto& life = behaviour.lifecycle();
  Awaken(behaviour);
  // Checked after Awaken, because Awake may itself disable the component or hide its object.
  // enableCalled pairs each OnEnable with one later OnDisable.
  if (behaviour.enabled && !life.enableCalled && behaviour.gameObject().activeInHierarchy()) {
    life.enableCalled = true;
    behaviour.OnEnable();
  }
}

// Only notes the request. The object lives on until the destroy phase of Frame, which skips a Ref
// that has become empty by then.
void Engine::QueueDestroy(GameObject& object) { state_->destroyObjects.emplace_back(&object); }
void Engine::QueueDestroy(Behaviour& component) { state_->destroyComponents.emplace_back(&component); }

void Engine::Frame() {
  State& s = *state_;

  // Time.
  double now = s.clock->Now();
  // A clock that steps back counts as no time passed.
  s.unscaledDelta = static_cast<float>(std::max(0.0, now - s.lastClock));
  s.lastClock = now;
  s.unscaledTime = now - s.startClock;
  // At time scale 1 a stall of 2 s moves the game on by 1/3 s, while unscaledDelta keeps the full
  // 2 s.
  s.delta = std::min(s.unscaledDelta, kMaxDeltaTime) * s.timeScale;
  s.gameTime += s.delta;
  ++s.frameCount;

  // Components shown again between frames rejoin the visits in creation order.
  s.TidyVisits();

  // Start for every component that has come to life and not yet started, by execution order,
  // then creation.
  if (!s.visits[Behaviour::kVisitStart].items.empty()) {
    // Collected apart from the list because Start may attach components and so change it. Those
    // new ones wait for the next frame.
    std::vector<Behaviour*> ready;
    for (Behaviour* b : s.visits[Behaviour::kVisitStart].items)
      if (b && b->isActiveAndEnabled()) ready.push_back(b);
    std::sort(ready.begin(), ready.end(), [](const Behaviour* a, const Behaviour* b) {
      if (a->executionOrder != b->executionOrder) return a->executionOrder < b->executionOrder;
      return a->lifecycle().registryIndex < b->lifecycle().registryIndex;
    });
    // An earlier Start may end, disable or hide a later component, so each is held by Ref and
    // tested again just before its turn.
    std::vector<Ref<Behaviour>> pending(ready.begin(), ready.end());
    for (auto& b : pending)
      if (b && !b->lifecycle().started && b->isActiveAndEnabled()) {
        b->lifecycle().started = true;
        s.Unvisit(*b, Behaviour::kVisitStart);
        b->Start();
      }
  }

  // Input.
  s.input.BeginFrame();
  s.RunHooks(FramePhase::Input);

  // Fixed steps.
  s.fixedAccumulator += s.delta;
  int steps = 0;
  // A delta of 0.05 s runs two steps and carries 0.01 s over to the next frame. The small
  // tolerance keeps rounding from putting off a step that is due.
  while (s.fixedAccumulator >= kFixedStep - 1e-7 && steps < kMaxFixedStepsPerFrame) {
    s.inFixedStep = true;
    s.VisitEach(Behaviour::kVisitFixedUpdate, [](Behaviour& b) {
      if (b.lifecycle().started && b.isActiveAndEnabled()) b.FixedUpdate();
    });
    s.contacts.Step();
    s.RunHooks(FramePhase::FixedStep);
    s.inFixedStep = false;
    s.fixedAccumulator -= kFixedStep;
    ++steps;
  }
  // Drops the time still owed once the limit is reached: a delta of 1/3 s runs 8 steps (0.16 s)
  // and the other 0.17 s is given up, so slow frames don't pile up ever more steps.
  if (steps == kMaxFixedStepsPerFrame) s.fixedAccumulator = 0;

  // Update.
  s.VisitEach(Behaviour::kVisitUpdate, [](Behaviour& b) {
    if (b.lifecycle().started && b.isActiveAndEnabled()) b.Update();
  });

  // Due invokes, then routines: only components that have some are visited.
  s.VisitEach(Behaviour::kVisitInvokes, [&s](Behaviour& b) { b.RunDueInvokes(s.gameTime); });
  s.VisitEach(Behaviour::kVisitRoutines, [](Behaviour& b) {
    if (b.HasRoutines()) b.StepRoutines();
  });

  // LateUpdate.
  s.VisitEach(Behaviour::kVisitLateUpdate, [](Behaviour& b) {
    if (b.lifecycle().started && b.isActiveAndEnabled()) b.LateUpdate();
  });

  s.RunHooks(FramePhase::Animate);

  // Deferred destroys.
  while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
    // Taken out of the queue first, because OnDisable and OnDestroy may call Destroy again. New
    // requests land in the emptied queue and the outer loop goes round until both are empty.
    auto components = std::move(s.destroyComponents);
    s.destroyComponents.clear();
    for (auto& ref : components)
      if (Behaviour* c = ref.get()) {
        auto& life = c->lifecycle();
        if (life.enableCalled) {
          life.enableCalled = false;
          c->OnDisable();
        }
        if (life.awoken) c->OnDestroy();
        c->gameObject().RemoveComponent(*c);
      }
    auto objects = std::move(s.destroyObjects);
    s.destroyObjects.clear();
    for (auto& ref : objects)
      if (GameObject* o = ref.get()) {
        // The whole subtree hears of its end before any of it is freed.
        o->CallDestroyHooks();
        if (!ref) continue;
        // Both calls hand back the owning pointer, and dropping it here frees the object with its
        // children and components.
        if (o->parent())
          o->parent()->ReleaseChild(*o);
        else if (o->scene())
          o->scene()->ReleaseRoot(*o);
      }
  }

  // Scene switch and asynchronous load work.
  RunSceneSwitch(*this, s);

  // Closing the gaps keeps creation order: indices 0, 2, 3 become 0, 1, 2. This has to precede
  // TidyVisits below, which sorts by these indices.
  if (s.behavioursHaveGaps) {
    std::erase(s.behaviours, nullptr);
    for (std::size_t i = 0; i < s.behaviours.size(); ++i) s.behaviours[i]->lifecycle().registryIndex = static_cast<int>(i);
    s.behavioursHaveGaps = false;
  }
  // Those left without invokes or routines leave their lists.
  for (auto list : {Behaviour::kVisitInvokes, Behaviour::kVisitRoutines})
    for (Behaviour* b : s.visits[list].items)
      if (b && !(list == Behaviour::kVisitInvokes ? b->HasInvokes() : b->HasRoutines())) s.Unvisit(*b, list);
  s.TidyVisits();

  s.RunHooks(FramePhase::EndOfFrame);
}

}  // namespace vz
