#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <deque>
#include <future>
#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vz {
namespace {
Engine* currentEngine = nullptr;

constexpr float kFixedStep = 0.02f;
constexpr float kMaxDeltaTime = 1.0f / 3.0f;  // a stall must not turn into a burst of game time
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr int kDeterministicLoadStepsPerFrame = 4;
constexpr double kLoadBudgetSeconds = 0.006;  // windowed runs keep frames smooth while loading
}  // namespace

// One unit of scene-building work.
struct LoadTask {
  std::function<void()> work;
  std::function<void()> then;
  bool background = false;
};

struct AsyncLoad {
  std::shared_ptr<AsyncOperation> operation = std::make_shared<AsyncOperation>();
  std::unique_ptr<Scene> scene;
  SceneBuilder builder;
  bool builderRan = false;
  std::deque<LoadTask> tasks;
  struct Running {
    std::future<void> future;
    std::function<void()> then;
  };
  std::vector<Running> running;
  int total = 1;
  int done = 0;
  bool readyToSwitch = false;
};

class QueueContext final : public SceneLoadContext {
 public:
  QueueContext(Scene& scene, std::deque<LoadTask>& tasks, int& total) : scene_(scene), tasks_(tasks), total_(total) {}
  Scene& scene() override { return scene_; }
  void Step(std::function<void()> work) override {
    tasks_.push_back({std::move(work), {}, false});
    ++total_;
  }
  void Background(std::function<void()> work, std::function<void()> then) override {
    tasks_.push_back({std::move(work), std::move(then), true});
    ++total_;
  }

 private:
  Scene& scene_;
  std::deque<LoadTask>& tasks_;
  int& total_;
};

struct Engine::State {
  std::unique_ptr<Clock> clock;
  Input input;
  Engine* previous = nullptr;

  double lastClock = 0;
  double startClock = 0;
  float delta = 0;
  float unscaledDelta = 0;
  double gameTime = 0;
  double unscaledTime = 0;
  float timeScale = 1;
  long frameCount = 0;
  int targetFrameRate = -1;
  int vSyncCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
  DateTime startDate;
  double dateOrigin = 0;
  bool deterministic = false;

  std::vector<std::function<void()>> hooks[4];
  std::vector<Behaviour*> behaviours;
  bool behavioursHaveGaps = false;
  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<Ref<Behaviour>> destroyComponents;

  struct BuildEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<BuildEntry> build;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  std::optional<int> pendingLoad;
  std::unique_ptr<AsyncLoad> asyncLoad;

  void RunHooks(FramePhase phase) {
    auto& list = hooks[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]();
  }
  int IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build.size(); ++i)
      if (build[i].name == name) return static_cast<int>(i);
    return -1;
  }
};

Engine::Engine(std::unique_ptr<Clock> clock, DateTime startDate) : state_(std::make_unique<State>()) {
  state_->clock = std::move(clock);
  state_->lastClock = state_->startClock = state_->dateOrigin = state_->clock->Now();
  state_->startDate = startDate;
  state_->persistent->SetLive(true);
  state_->previous = currentEngine;
  currentEngine = this;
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
  currentEngine = state_->previous;
}

Engine& Engine::Current() {
  assert(currentEngine && "no engine is running");
  return *currentEngine;
}
bool Engine::HasCurrent() { return currentEngine != nullptr; }
Engine::State& Engine::state() { return *state_; }
Clock& Engine::clock() { return *state_->clock; }
Input& Engine::input() { return state_->input; }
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

namespace {

void CollectActive(GameObject& object, std::vector<Behaviour*>& out) {
  if (!object.activeSelf()) return;
  for (auto& c : object.components()) out.push_back(c.get());
  for (auto& child : object.children()) CollectActive(*child, out);
}

// Awake for the whole scene first (by execution order), then OnEnable, so that every component's
// Start sees a scene that is fully awake.
void ActivateScene(Engine& engine, Scene& scene) {
  scene.SetLive(true);
  std::vector<Behaviour*> list;
  for (auto& root : scene.roots()) CollectActive(*root, list);
  std::stable_sort(list.begin(), list.end(),
                   [](const Behaviour* a, const Behaviour* b) { return a->executionOrder < b->executionOrder; });
  std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
  for (auto& r : refs)
    if (r && !r->lifecycle().awoken && r->gameObject().activeInHierarchy()) {
      r->lifecycle().awoken = true;
      r->Awake();
    }
  for (auto& r : refs)
    if (r) engine.BringToLife(*r);
}

void RunTaskInline(LoadTask& task) {
  task.work();
  if (task.then) task.then();
}

}  // namespace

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
  if (s.pendingLoad) {
    int index = *s.pendingLoad;
    s.pendingLoad.reset();
    if (s.asyncLoad) {
      for (auto& r : s.asyncLoad->running) r.future.wait();
      s.asyncLoad.reset();
    }
    auto scene = std::make_unique<Scene>(s.build[index].name, index);
    std::deque<LoadTask> tasks;
    int total = 0;
    QueueContext context(*scene, tasks, total);
    s.build[index].builder(context);
    while (!tasks.empty()) {
      LoadTask task = std::move(tasks.front());
      tasks.pop_front();
      RunTaskInline(task);
    }
    if (s.active) s.active->DestroyAll();
    s.active = std::move(scene);
    ActivateScene(*this, *s.active);
  } else if (s.asyncLoad) {
    AsyncLoad& load = *s.asyncLoad;
    if (load.readyToSwitch) {
      auto scene = std::move(load.scene);
      s.asyncLoad.reset();
      if (s.active) s.active->DestroyAll();
      s.active = std::move(scene);
      ActivateScene(*this, *s.active);
    } else {
      auto started = std::chrono::steady_clock::now();
      auto budgetLeft = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < kLoadBudgetSeconds;
      };
      int stepsDone = 0;
      auto mayContinue = [&] {
        return s.deterministic ? stepsDone < kDeterministicLoadStepsPerFrame : (stepsDone == 0 || budgetLeft());
      };
      // Finished background work hands its results over on the main thread.
      for (auto it = load.running.begin(); it != load.running.end();) {
        if (it->future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
          it->future.get();
          if (it->then) it->then();
          ++load.done;
          it = load.running.erase(it);
        } else {
          ++it;
        }
      }
      while (mayContinue()) {
        if (!load.builderRan) {
          QueueContext context(*load.scene, load.tasks, load.total);
          load.builder(context);
          load.builderRan = true;
          ++load.done;
        } else if (!load.tasks.empty()) {
          LoadTask& next = load.tasks.front();
          if (next.background && !s.deterministic) {
            auto work = std::move(next.work);
            load.running.push_back({std::async(std::launch::async,
                                               [work = std::move(work)] {
                                                 try {
                                                   work();
                                                 } catch (const std::exception& e) {
                                                   Log::Error(std::string("Loading failed: ") + e.what());
                                                 }
                                               }),
                                    std::move(next.then)});
            load.tasks.pop_front();
          } else if (!load.running.empty()) {
            break;  // main-thread steps wait for the background work queued before them
          } else {
            LoadTask task = std::move(next);
            load.tasks.pop_front();
            RunTaskInline(task);
            ++load.done;
          }
        } else {
          break;
        }
        ++stepsDone;
      }
      bool finished = load.builderRan && load.tasks.empty() && load.running.empty();
      load.operation->Set(finished ? 1.0f : static_cast<float>(load.done) / static_cast<float>(load.total), finished);
      load.readyToSwitch = finished;
    }
  }

  if (s.behavioursHaveGaps) {
    std::erase(s.behaviours, nullptr);
    for (std::size_t i = 0; i < s.behaviours.size(); ++i) s.behaviours[i]->lifecycle().registryIndex = static_cast<int>(i);
    s.behavioursHaveGaps = false;
  }

  s.RunHooks(FramePhase::EndOfFrame);
}

// Time facade.
namespace {
Engine::State& S() { return Engine::Current().state(); }
}  // namespace

float Time::DeltaTime() { return S().inFixedStep ? kFixedStep : S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
double Time::GameTime() { return S().gameTime; }
double Time::UnscaledTime() { return S().unscaledTime; }
float Time::FixedDeltaTime() { return kFixedStep; }
float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
long Time::FrameCount() { return S().frameCount; }
int Time::TargetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { S().targetFrameRate = framesPerSecond; }
int Time::VSyncCount() { return S().vSyncCount; }
void Time::SetVSyncCount(int count) { S().vSyncCount = count; }
DateTime Time::LocalNow() {
  auto& s = S();
  // The small allowance keeps sums of frame times such as 60 x 1/60 from falling a second short.
  auto elapsed = static_cast<std::int64_t>(std::floor(s.clock->Now() - s.dateOrigin + 1e-6));
  return DateTime::FromSeconds(s.startDate.ToSeconds() + elapsed);
}

// SceneManager facade.
// A name already in the list gets the new builder in its old place.
void SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
  auto& build = S().build;
  for (auto& entry : build)
    if (entry.name == name) {
      entry.builder = std::move(builder);
      return;
    }
  build.push_back({std::move(name), std::move(builder)});
}
int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }
std::string SceneManager::SceneNameAt(int buildIndex) {
  auto& b = S().build;
  return buildIndex >= 0 && buildIndex < static_cast<int>(b.size()) ? b[buildIndex].name : std::string();
}

void SceneManager::LoadScene(std::string_view name) {
  int index = S().IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return;
  }
  S().pendingLoad = index;
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return;
  }
  S().pendingLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto& s = S();
  int index = s.IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  if (s.asyncLoad) {
    for (auto& r : s.asyncLoad->running) r.future.wait();
  }
  s.asyncLoad = std::make_unique<AsyncLoad>();
  s.asyncLoad->scene = std::make_unique<Scene>(s.build[index].name, index);
  s.asyncLoad->builder = s.build[index].builder;
  return s.asyncLoad->operation;
}

Scene* SceneManager::GetActiveScene() { return S().active.get(); }
std::string SceneManager::ActiveSceneName() { return S().active ? S().active->name() : std::string(); }
int SceneManager::ActiveSceneIndex() { return S().active ? S().active->buildIndex() : -1; }

void SceneManager::DontDestroyOnLoad(GameObject& root) {
  auto& s = S();
  if (root.parent() || !root.scene() || root.scene() == s.persistent.get()) return;
  auto owned = root.scene()->ReleaseRoot(root);
  if (owned) s.persistent->AdoptRoot(std::move(owned));
}

}  // namespace vz
