/*
 * Builds scenes, in one go or over several frames, and switches to them. LoadScene only records an
 * index and LoadSceneAsync prepares a load; RunSceneSwitch does the building later and takes a
 * pending direct load ahead of an asynchronous one. On both paths the old scene stays active until
 * the new one is fully built, then it is destroyed and the new one activated. Everything works on
 * the state of the installed Engine service, which must exist.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/engine_state.h"
#include "platform/engine/log.h"

namespace vz {
namespace {

Engine::State& S() { return Service<Engine>::Get()->state(); }

// Parents come before their children, and an inactive object leaves out its whole subtree.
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
  // Stable, so components of equal order keep their hierarchy order: orders 0, -5, 0 become -5,
  // then the first 0, then the second.
  std::stable_sort(list.begin(), list.end(),
                   [](const Behaviour* a, const Behaviour* b) { return a->executionOrder < b->executionOrder; });
  // Refs instead of plain pointers, because an Awake or OnEnable may destroy a component further
  // down the list; each is tested again just before its turn.
  std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
  for (auto& r : refs)
    if (r && !r->lifecycle().awoken && r->gameObject().activeInHierarchy()) engine.Awaken(*r);
  for (auto& r : refs)
    if (r) engine.BringToLife(*r);
  engine.state().RunHooks(FramePhase::SceneActivated);
}

void RunTaskInline(LoadTask& task) {
  task.work();
  if (task.then) task.then();
}

}  // namespace

void RunSceneSwitch(Engine& engine, Engine::State& s) {
  // Scene switch and asynchronous load work.
  if (s.pendingLoad) {
    int index = *s.pendingLoad;
    // Cleared before the builder runs, so a LoadScene called during the build or by an Awake is
    // kept for the next switch.
    s.pendingLoad.reset();
    if (s.asyncLoad) {
      // The direct load drops the asynchronous one. Its workers may still be using what their
      // tasks captured, so they finish first; their `then` callbacks are not run.
      for (auto& r : s.asyncLoad->running) r.future.wait();
      s.asyncLoad.reset();
    }
    auto scene = std::make_unique<Scene>(s.build[index].name, index);
    std::deque<LoadTask> tasks;
    int total = 0;
    QueueContext context(*scene, tasks, total);
    s.build[index].builder(context);
    // Background tasks get no thread here: work and `then` run back to back, in queue order,
    // before the old scene goes.
    while (!tasks.empty()) {
      LoadTask task = std::move(tasks.front());
      tasks.pop_front();
      RunTaskInline(task);
    }
    if (s.active) s.active->DestroyAll();
    s.active = std::move(scene);
    ActivateScene(engine, *s.active);
  } else if (s.asyncLoad) {
    AsyncLoad& load = *s.asyncLoad;
    // Set by an earlier call, so components can see isDone() before their scene is destroyed.
    if (load.readyToSwitch) {
      auto scene = std::move(load.scene);
      // The load is cleared before activation, so an Awake in the new scene can start another
      // asynchronous load without losing it.
      s.asyncLoad.reset();
      if (s.active) s.active->DestroyAll();
      s.active = std::move(scene);
      ActivateScene(engine, *s.active);
    } else {
      auto started = std::chrono::steady_clock::now();
      auto budgetLeft = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < kLoadBudgetSeconds;
      };
      int stepsDone = 0;
      // Deterministic runs count steps, so the amount done per frame does not depend on the
      // machine's speed. Otherwise the first step runs whatever the time, and more follow while
      // the budget lasts.
      auto mayContinue = [&] {
        return s.deterministic ? stepsDone < kDeterministicLoadStepsPerFrame : (stepsDone == 0 || budgetLeft());
      };
      // Finished background work hands its results over on the main thread.
      for (auto it = load.running.begin(); it != load.running.end();) {
        // A zero wait only polls, so unfinished work doesn't hold up the frame.
        if (it->future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
          it->future.get();
          // Also runs after a std::exception in the work, since the worker logs it and returns
          // normally.
          if (it->then) it->then();
          ++load.done;
          it = load.running.erase(it);
        } else {
          ++it;
        }
      }
      while (mayContinue()) {
        // The builder counts as one step of its own; it fills the queue that the later steps
        // empty.
        if (!load.builderRan) {
          QueueContext context(*load.scene, load.tasks, load.total);
          load.builder(context);
          load.builderRan = true;
          ++load.done;
        } else if (!load.tasks.empty()) {
          LoadTask& next = load.tasks.front();
          // Starting a worker uses up a step, but `done` grows only when its result is collected.
          // With two background tasks and then a main-thread one queued, both workers may overlap,
          // and the third task waits for both.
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
            // Popped only now, because `next` refers to the queue's front and both its functions
            // had to be moved out first.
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
      // Before the end, 3 of 4 units done reports 0.75; finishing reports exactly 1.
      load.operation->Set(finished ? 1.0f : static_cast<float>(load.done) / static_cast<float>(load.total), finished);
      load.readyToSwitch = finished;
    }
  }

}

// The facade components use.
// A name already in the list gets the new builder in its old place.
void SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
  // Entries are replaced in place or added at the end, so build indexes already in use keep their
  // meaning.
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
  // A second call before the switch overwrites the first, so the last request wins.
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
  // An unknown name returns null and leaves a load already under way untouched.
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  if (s.asyncLoad) {
    // The new load replaces the old one, whose workers must end before its scene and tasks are
    // freed.
    for (auto& r : s.asyncLoad->running) r.future.wait();
  }
  s.asyncLoad = std::make_unique<AsyncLoad>();
  s.asyncLoad->scene = std::make_unique<Scene>(s.build[index].name, index);
  // A copy, so a later AddToBuild under the same name doesn't change this load.
  s.asyncLoad->builder = s.build[index].builder;
  return s.asyncLoad->operation;
}

Scene* SceneManager::GetActiveScene() { return S().active.get(); }
std::string SceneManager::ActiveSceneName() { return S().active ? S().active->name() : std::string(); }
int SceneManager::ActiveSceneIndex() { return S().active ? S().active->buildIndex() : -1; }

void SceneManager::DontDestroyOnLoad(GameObject& root) {
  auto& s = S();
  // Children, objects without a scene and roots that are already persistent are left as they are.
  if (root.parent() || !root.scene() || root.scene() == s.persistent.get()) return;
  auto owned = root.scene()->ReleaseRoot(root);
  if (owned) s.persistent->AdoptRoot(std::move(owned));
}

}  // namespace vz
