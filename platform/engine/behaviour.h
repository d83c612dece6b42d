#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/engine/routine.h"

namespace vz {

class GameObject;
struct Transform;

// Base of every component. The engine calls the hooks at fixed moments of the frame
// (see the engine's README for the order). `enabled` switches Update and the other per-frame
// hooks off without deactivating the object.
class Behaviour : public Trackable {
 public:
  Behaviour();
  ~Behaviour() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The object became active or inactive in the hierarchy (or the component woke up in an
  // active one), whatever `enabled` says: for systems that step only what is live.
  virtual void OnActiveInHierarchyChanged(bool /*active*/) {}

  bool enabled = true;

  // The copy that Instantiate puts on a copied object, or nothing for a component that templates
  // do not carry. Components that can be copied return CopyOf(*this): their fields are copied,
  // while routines, invokes and registered methods start empty.
  virtual std::unique_ptr<Behaviour> Clone() const { return nullptr; }
  template <class T>
  static std::unique_ptr<Behaviour> CopyOf(const T& component) {
    return std::make_unique<T>(component);
  }

  // Lower runs earlier among the Awake and Start calls of one frame (the player record loads first).
  int executionOrder = 0;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  bool isActiveAndEnabled() const;

  // Runs the routine at once up to its first wait; the engine resumes it between frames.
  // It ends with this component, and when the object is deactivated. Returns an id for StopCoroutine.
  int StartCoroutine(Routine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();
  bool HasRoutines() const { return !routines_.empty(); }
  bool HasInvokes() const { return !invokes_.empty(); }

  // Delayed and repeating calls by name, in game time. Names are registered with Method.
  void Method(std::string name, std::function<void()> call);
  void Invoke(const std::string& name, float delaySeconds);
  void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Engine internals.
  // The lists of components that the frame visits: those awaiting Start, those whose class has
  // Update, FixedUpdate or LateUpdate of its own, and those with pending invokes or routines.
  enum Visit { kVisitStart, kVisitUpdate, kVisitFixedUpdate, kVisitLateUpdate, kVisitInvokes, kVisitRoutines, kVisits };
  struct Lifecycle {
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;
    int registryIndex = -1;
    // Which of Update, FixedUpdate and LateUpdate the class overrides (bits by Visit); until
    // known, all of them.
    unsigned frameHooks = (1u << kVisitUpdate) | (1u << kVisitFixedUpdate) | (1u << kVisitLateUpdate);
    int visitSlots[kVisits] = {-1, -1, -1, -1, -1, -1};  // place in each list, -1: not in it
  };
  // The per-frame hooks a component class overrides, so that a frame visits only the components
  // that do something in it.
  template <class T>
  static constexpr unsigned FrameHooksOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) hooks |= 1u << kVisitUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) hooks |= 1u << kVisitFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) hooks |= 1u << kVisitLateUpdate;
    return hooks;
  }
  Lifecycle& lifecycle() { return lifecycle_; }
  const Lifecycle& lifecycle() const { return lifecycle_; }
  void AttachTo(GameObject& object) { gameObject_ = &object; }
  void StepRoutines();
  void RunDueInvokes(double gameTime);

 protected:
  // For Clone: a new component with the original's settings and nothing of its life.
  Behaviour(const Behaviour& other) : Trackable(other), enabled(other.enabled), executionOrder(other.executionOrder) {}

 private:
  struct RoutineSlot {
    int id;
    Routine routine;
    bool stopped = false;
  };
  struct PendingInvoke {
    std::string name;
    double due;
    double repeat;  // below zero: once
    bool cancelled = false;
  };
  struct NamedMethod {
    std::string name;
    std::function<void()> call;
  };

  GameObject* gameObject_ = nullptr;
  Lifecycle lifecycle_;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  bool steppingRoutines_ = false;
  int nextRoutineId_ = 1;
  std::vector<PendingInvoke> invokes_;
  std::vector<NamedMethod> methods_;
};

}  // namespace vz
