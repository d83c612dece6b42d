#pragma once

// The engine's own state, shared by engine.cpp (the frame), scene_manager.cpp (loads and the scene
// switch) and time.cpp. Not for use outside platform/engine.

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

#include "platform/engine/engine.h"
#include "platform/engine/trigger_contacts.h"

namespace vz {

inline constexpr float kFixedStep = 0.02f;
inline constexpr float kMaxDeltaTime = 1.0f / 3.0f;  // a stall must not turn into a burst of game time
inline constexpr int kMaxFixedStepsPerFrame = 8;
inline constexpr int kDeterministicLoadStepsPerFrame = 4;
inline constexpr double kLoadBudgetSeconds = 0.006;  // windowed runs keep frames smooth while loading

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
  // Each engine draws from its own generator, so a run (or a test) repeats whatever ran before it.
  std::mt19937_64 random{0x5eed};

  TriggerContacts contacts;
  std::vector<std::function<void()>> hooks[5];
  std::vector<Behaviour*> behaviours;
  bool behavioursHaveGaps = false;
  // What the frame visits (Behaviour::Visit), so that its cost follows what does something in
  // it, not every component of every menu. A component keeps its place in each; an ending one
  // leaves a gap, closed at the end of the frame.
  struct VisitList {
    std::vector<Behaviour*> items;
    bool gaps = false;
    bool unordered = false;  // added out of creation order: sorted again at the end of the frame
  };
  VisitList visits[Behaviour::kVisits];

  void Visit(Behaviour& b, Behaviour::Visit list) {
    int& slot = b.lifecycle().visitSlots[list];
    if (slot >= 0) return;
    VisitList& v = visits[list];
    // Behind a gap at the end the order cannot be told: sorted again to be sure.
    if (!v.items.empty() && (!v.items.back() || v.items.back()->lifecycle().registryIndex > b.lifecycle().registryIndex))
      v.unordered = true;
    slot = static_cast<int>(v.items.size());
    v.items.push_back(&b);
  }
  void Unvisit(Behaviour& b, Behaviour::Visit list) {
    int& slot = b.lifecycle().visitSlots[list];
    if (slot < 0) return;
    visits[list].items[static_cast<std::size_t>(slot)] = nullptr;
    visits[list].gaps = true;
    slot = -1;
  }
  // Visits a list by index over its length at the start, so that what is added meanwhile runs
  // from the next frame and what ends meanwhile is skipped.
  template <class Call>
  void VisitEach(Behaviour::Visit list, Call call) {
    const auto& items = visits[list].items;
    std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i)
      if (Behaviour* b = items[i]) call(*b);
  }
  // Closes the gaps and puts each list back in creation order.
  void TidyVisits() {
    for (int list = 0; list < Behaviour::kVisits; ++list) {
      VisitList& v = visits[list];
      if (!v.gaps && !v.unordered) continue;
      std::erase(v.items, nullptr);
      if (v.unordered)
        std::stable_sort(v.items.begin(), v.items.end(), [](const Behaviour* a, const Behaviour* b) {
          return a->lifecycle().registryIndex < b->lifecycle().registryIndex;
        });
      for (std::size_t i = 0; i < v.items.size(); ++i) v.items[i]->lifecycle().visitSlots[list] = static_cast<int>(i);
      v.gaps = v.unordered = false;
    }
  }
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

// The scene-switch phase of the frame: an immediate load requested this frame, or a share of the
// asynchronous load's work.
void RunSceneSwitch(Engine& engine, Engine::State& s);

}  // namespace vz
