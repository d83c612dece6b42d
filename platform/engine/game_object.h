#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/transform.h"

namespace vz {

class Scene;

// An object of a scene: name, tag, active flag, parent and children, a transform, a layout box
// for UI, and its components. Parents own their children; the scene owns the roots.
class GameObject : public Trackable {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag;
  Transform transform;
  LayoutBox layout;

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date as objects are switched on and off and moved, so asking costs nothing.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // The children whose own flag is on, kept as they are switched, added and let go, so a count
  // shown every frame costs nothing however many children there are.
  int activeChildCount() const { return activeChildren_; }
  GameObject& AddChild(std::string childName);
  // Moves this object under another parent (or to the roots of its scene), keeping it alive.
  void SetParent(GameObject* newParent);
  int SiblingIndex() const;
  void SetAsLastSibling();

  GameObject* FindChild(std::string_view childName) const;       // direct child
  GameObject* FindDescendant(std::string_view childName) const;  // depth first, self excluded
  std::string Path() const;                                       // "root/child/name"

  // The transform after its parents': where the object is in the world.
  Matrix4x4 LocalToWorldMatrix() const;
  Vec3 WorldPosition() const;
  Quaternion WorldRotation() const;
  void SetWorldPosition(Vec3 position);
  // Turns the object so that its forward axis points at a point of the world and its top towards
  // `worldUp`; a target at the object's own place leaves it as it is.
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref.lifecycle().frameHooks = Behaviour::FrameHooksOf<T>();
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {  // self first, then descendants depth first
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren(out);
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  // Engine internals.
  void SetScene(Scene* scene);
  void AdoptChild(std::unique_ptr<GameObject> child);
  std::unique_ptr<GameObject> ReleaseChild(GameObject& child);
  void AttachComponent(std::unique_ptr<Behaviour> component) { Attach(std::move(component)); }
  void RemoveComponent(Behaviour& component);
  void PropagateActivation(bool nowActive);
  // OnDisable and OnDestroy of every component below, before the object is deleted.
  void CallDestroyHooks();
  // The scene adopted it as a root or let it go: it is active by its own flag alone.
  void BecameRoot() { RefreshActiveInHierarchy(); }

 private:
  void Attach(std::unique_ptr<Behaviour> component);
  // Recomputes activeInHierarchy from the parent's, down the subtree as far as it changes.
  void RefreshActiveInHierarchy();

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int activeChildren_ = 0;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> components_;
};

// Deferred to the end of the frame.
void Destroy(GameObject& object);
void Destroy(Behaviour& component);

// A copy of `original` with its subtree, named "<name>(Clone)" (its children keep their names), as
// a root of the original's scene (or the active scene when the original is in none), at the given
// position and rotation. Components that can be copied (Behaviour::Clone) come along and come to
// life at once, as added ones do; their references still point where the original's did. Nothing
// when there is no scene to put it in.
GameObject* Instantiate(const GameObject& original, Vec3 position, Quaternion rotation);
GameObject* Instantiate(const GameObject& original);

// Every object active in the loaded scenes that carries the tag, in scene order.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

}  // namespace vz
