#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_state.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vz {

Engine::Engine(std::unique_ptr<Clock> clock, DateTime startDate) : state_(std::make_unique<State>()) {
  state_->clock = std::move(clock);
  state_->lastClock = state_->startClock = state_->dateOrigin = state_->clock->Now();
  state_->startDate = startDate;
  state_->persistent->SetLive(true);
}

Engine::~Engine() {
  // Components of every scene end while the engine still answers them.
  if (state_->asyncLoad) {
    for (auto& r : state_->asyncLoad->running) r.future.wait();
    state_->asyncLoad.reset();
  }
  if (state_->active) state_->active->DestroyAll();
  state_->persistent->DestroyAll();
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

void Engine::Register(Behaviour& behaviour) {
  behaviour.lifecycle().registryIndex = static_cast<int>(state_->behaviours.size());
  state_->behaviours.push_back(&behaviour);
}

void Engine::Unregister(Behaviour& behaviour) {
  int index = behaviour.lifecycle().registryIndex;
  if (index >= 0 && index < static_cast<int>(state_->behaviours.size()) && state_->behaviours[index] == &behaviour) {
    state_->behaviours[index] = nullptr;
    state_->behavioursHaveGaps = true;
  }
  behaviour.lifecycle().registryIndex = -1;
}

void Engine::BringToLife(Behaviour& behaviour) {
  auto& life = behaviour.lifecycle();
  if (!life.awoken) {
    life.awoken = true;
    behaviour.Awake();
  }
  if (behaviour.enabled && !life.enableCalled && behaviour.gameObject().activeInHierarchy()) {
    life.enableCalled = true;
    behaviour.OnEnable();
  }
}

void Engine::QueueDestroy(GameObject& object) { state_->destroyObjects.emplace_back(&object); }
void Engine::QueueDestroy(Behaviour& component) { state_->destroyComponents.emplace_back(&component); }

void Engine::Frame() {
  State& s = *state_;

  // Time.
  double now = s.clock->Now();
  s.unscaledDelta = static_cast<float>(std::max(0.0, now - s.lastClock));
  s.lastClock = now;
  s.unscaledTime = now - s.startClock;
  s.delta = std::min(s.unscaledDelta, kMaxDeltaTime) * s.timeScale;
  s.gameTime += s.delta;
  ++s.frameCount;

  // Start for every component that has come to life and not yet started, by execution order.
  {
    std::vector<Ref<Behaviour>> pending;
    for (Behaviour* b : s.behaviours)
      if (b && b->lifecycle().awoken && !b->lifecycle().started && b->isActiveAndEnabled()) pending.emplace_back(b);
    std::stable_sort(pending.begin(), pending.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
      return a->executionOrder < b->executionOrder;
    });
    for (auto& b : pending)
      if (b && !b->lifecycle().started && b->isActiveAndEnabled()) {
        b->lifecycle().started = true;
        b->Start();
      }
  }

  // Input.
  s.input.BeginFrame();
  s.RunHooks(FramePhase::Input);

  // Fixed steps.
  s.fixedAccumulator += s.delta;
  int steps = 0;
  while (s.fixedAccumulator >= kFixedStep - 1e-7 && steps < kMaxFixedStepsPerFrame) {
    s.inFixedStep = true;
    std::size_t count = s.behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* b = s.behaviours[i];
      if (b && b->lifecycle().started && b->isActiveAndEnabled()) b->FixedUpdate();
    }
    s.contacts.Step();
    s.RunHooks(FramePhase::FixedStep);
    s.inFixedStep = false;
    s.fixedAccumulator -= kFixedStep;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) s.fixedAccumulator = 0;

  // Update.
  std::size_t count = s.behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = s.behaviours[i];
    if (b && b->lifecycle().started && b->isActiveAndEnabled()) b->Update();
  }

  // Due invokes, then routines.
  count = s.behaviours.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Behaviour* b = s.behaviours[i]) b->RunDueInvokes(s.gameTime);
  count = s.behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = s.behaviours[i];
    if (b && b->HasRoutines()) b->StepRoutines();
  }

  // LateUpdate.
  count = s.behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = s.behaviours[i];
    if (b && b->lifecycle().started && b->isActiveAndEnabled()) b->LateUpdate();
  }

  s.RunHooks(FramePhase::Animate);

  // Deferred destroys.
  while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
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
        o->CallDestroyHooks();
        if (!ref) continue;
        if (o->parent())
          o->parent()->ReleaseChild(*o);
        else if (o->scene())
          o->scene()->ReleaseRoot(*o);
      }
  }

  // Scene switch and asynchronous load work.
  RunSceneSwitch(*this, s);

  if (s.behavioursHaveGaps) {
    std::erase(s.behaviours, nullptr);
    for (std::size_t i = 0; i < s.behaviours.size(); ++i) s.behaviours[i]->lifecycle().registryIndex = static_cast<int>(i);
    s.behavioursHaveGaps = false;
  }

  s.RunHooks(FramePhase::EndOfFrame);
}

}  // namespace vz
