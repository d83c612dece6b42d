#pragma once

#include <functional>
#include <memory>
#include <string>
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

  // Delayed and repeating calls by name, in game time. Names are registered with Method.
  void Method(std::string name, std::function<void()> call);
  void Invoke(const std::string& name, float delaySeconds);
  void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Engine internals.
  struct Lifecycle {
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;
    int registryIndex = -1;
  };
  Lifecycle& lifecycle() { return lifecycle_; }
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
