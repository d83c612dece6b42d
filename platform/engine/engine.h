#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/date_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service.h"
#include "platform/input/input.h"

namespace vz {

// Moments of the frame where platform systems (the event system, animators, the preferences
// commit) hook in. See Engine::Frame for the whole order. SceneActivated runs once a new scene has
// been made live (its Awake and OnEnable done), so the UI can give it its settled look before the
// frame that shows it is drawn.
enum class FramePhase { Input, FixedStep, Animate, SceneActivated, EndOfFrame };

// The engine: owns the scenes, runs the frame in its fixed order, keeps time.
// An engine is the installed Service<Engine> from its construction to the end of its destructor,
// so the components of its scenes reach it while they end; components use it through the static
// facades (Time, SceneManager) and FindObjectOfType.
class TriggerContacts;

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock, DateTime startDate = DateTime::LocalNow());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame, in this order: time; pending Start calls; input; fixed steps (0.02 s each, by
  // accumulator) with the trigger contacts and their hooks; Update; due invokes and routines;
  // LateUpdate; animators; deferred destroys; scene switch and asynchronous load work (with the
  // scene-activated hooks when a scene became active); end-of-frame hooks.
  void Frame();

  // Deterministic runs spread asynchronous loads over a fixed number of steps per frame and do
  // background work inline, so simulated time never outruns them.
  void SetDeterministic(bool deterministic);
  bool deterministic() const;

  void AddPhaseHook(FramePhase phase, std::function<void()> hook);

  Clock& clock();
  Input& input();
  TriggerContacts& contacts();
  void SetLocalDate(DateTime date);  // the local date and time seen from now on

  // The scenes whose objects are live, in drawing order: the active scene, then the objects kept
  // across loads (which therefore lie over it).
  std::vector<Scene*> LoadedScenes() const;

  // The first live, active-in-hierarchy component of type T in the loaded scenes.
  template <class T>
  T* FindObjectOfType() const {
    for (Behaviour* b : Behaviours())
      if (b && b->gameObject().scene() && b->gameObject().scene()->live() && b->gameObject().activeInHierarchy())
        if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }

  // Engine internals used by GameObject, Behaviour and the facades.
  struct State;
  State& state();
  const std::vector<Behaviour*>& Behaviours() const;
  void Register(Behaviour& behaviour);
  void Unregister(Behaviour& behaviour);
  void QueueDestroy(GameObject& object);
  void QueueDestroy(Behaviour& component);
  // Awake and OnEnable of a component that came to life in a live scene.
  void BringToLife(Behaviour& behaviour);
  // Awake alone (a scene coming to life wakes all its components before enabling any).
  void Awaken(Behaviour& behaviour);
  // A component that has just got an invoke or a routine: the frame visits it until it has none.
  void WatchInvokes(Behaviour& behaviour);
  void WatchRoutines(Behaviour& behaviour);
  // A component's object became active in the hierarchy or stopped being so: only components of
  // active objects are visited for Update, FixedUpdate and LateUpdate, so hidden menus cost nothing.
  void FollowActivity(Behaviour& behaviour, bool activeInHierarchy);

 private:
  Service<Engine>::Scope installed_{*this};
  std::unique_ptr<State> state_;
};

template <class T>
T* FindObjectOfType() {
  Engine* engine = Service<Engine>::Get();
  return engine ? engine->FindObjectOfType<T>() : nullptr;
}

}  // namespace vz
