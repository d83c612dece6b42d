/*
 * Keeps the tree of objects: who owns whom, which of them are active, and when their components
 * hear about it. Changes come in two passes. RefreshActiveInHierarchy first settles the cached
 * flags and the engine's visit lists for a whole subtree, then PropagateActivation runs the
 * component hooks, and only in a live scene, so hooks see a finished tree. Instantiate follows the
 * same idea, copying everything detached before waking it. Destroy only queues; Engine::Frame
 * later calls CallDestroyHooks and releases the object.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"

namespace vz {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
  MarkDead();
  // Children go first, while this object's components still exist.
  children_.clear();
  // Later components may refer to earlier ones in their destructors; destroy in reverse.
  while (!components_.empty()) components_.pop_back();
}

// Keeps the cached flag equal to "active itself and under an active parent". Children depend on
// nothing else from above, so an unchanged value ends the walk. No hooks run here.
void GameObject::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (Engine* engine = Service<Engine>::Get())
    for (auto& c : components_) engine->FollowActivity(*c, now);
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  // activeChildren_ counts the direct children that are active themselves. AdoptChild and
  // ReleaseChild keep the same count, so a new way of moving children must too.
  if (parent_) parent_->activeChildren_ += active ? 1 : -1;
  RefreshActiveInHierarchy();
  // Switching on an object under a hidden parent changes only its own flag, so no hook runs until
  // the parent is shown.
  if (was != activeInHierarchy_) PropagateActivation(activeInHierarchy_);
}

void GameObject::PropagateActivation(bool nowActive) {
  Engine* engine = Service<Engine>::Get();
  if (!scene_ || !scene_->live() || !engine) return;
  // Index loops: a hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Behaviour& c = *components_[i];
    if (nowActive) {
      // Read before BringToLife, because a first Awaken already reports the change and the
      // component would otherwise hear it twice.
      bool awake = c.lifecycle().awoken;
      engine->BringToLife(c);
      if (awake) c.OnActiveInHierarchyChanged(true);  // a first Awake says so itself
    } else {
      if (c.lifecycle().enableCalled) {
        c.lifecycle().enableCalled = false;
        c.OnDisable();
      }
      // Hiding ends coroutines for good, while pending invokes are left alone here.
      c.StopAllCoroutines();
      if (c.lifecycle().awoken) c.OnActiveInHierarchyChanged(false);
    }
  }
  // A child that is switched off itself was inactive before and still is, so its subtree has
  // nothing to hear.
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->PropagateActivation(nowActive);
}

GameObject& GameObject::AddChild(std::string childName) {
  auto child = std::make_unique<GameObject>(std::move(childName));
  GameObject& ref = *child;
  AdoptChild(std::move(child));
  return ref;
}

// Settles scene and flags but runs no hooks; a caller that adds a subtree with components has to
// call PropagateActivation if its activity changed.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  child->SetScene(scene_);
  child->RefreshActiveInHierarchy();
  if (child->activeSelf_) ++activeChildren_;
  children_.push_back(std::move(child));
}

// Hands ownership to the caller, or null if the object is not a direct child. The released object
// keeps its scene pointer and, having no parent, is active exactly when its own flag is set.
std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  if (owned->activeSelf_) --activeChildren_;
  owned->parent_ = nullptr;
  owned->RefreshActiveInHierarchy();
  return owned;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // The walk starts at the new parent itself, so an object cannot become its own parent either.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Compared with the state after the move, so the moment without a parent goes unreported. Moving
  // from one hidden parent to another runs no hooks, though the object counts as active in
  // between.
  bool was = activeInHierarchy();
  // From here the local pointer owns this object, which would be freed if it went out of scope
  // without being adopted.
  std::unique_ptr<GameObject> self = parent_ ? parent_->ReleaseChild(*this) : (scene_ ? scene_->ReleaseRoot(*this) : nullptr);
  if (!self) return;
  if (newParent)
    newParent->AdoptChild(std::move(self));
  else if (scene_)
    scene_->AdoptRoot(std::move(self));
  bool now = activeInHierarchy();
  if (was != now) PropagateActivation(now);
}

int GameObject::SiblingIndex() const {
  // With neither parent nor scene the search runs over the object's own children, finds nothing
  // and the answer is 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots() : children_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetAsLastSibling() {
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; });
  // Rotating keeps the order of the others: moving A in A, B, C gives B, C, A. Roots are left
  // where they are.
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

// Depth first: a match deep under the first child wins over a second child with that name.
GameObject* GameObject::FindDescendant(std::string_view childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
    if (auto* found = c->FindDescendant(childName)) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

// Worked out up to the root on each call with nothing cached, so the cost grows with depth.
Matrix4x4 GameObject::LocalToWorldMatrix() const {
  Matrix4x4 local = transform.LocalMatrix();
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

// The position is given in the parent's space, so the object's own rotation and scale play no
// part.
Vec3 GameObject::WorldPosition() const {
  return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint(transform.position) : transform.position;
}

Quaternion GameObject::WorldRotation() const {
  return parent_ ? (parent_->WorldRotation() * transform.rotation).Normalized() : transform.rotation;
}

void GameObject::SetWorldPosition(Vec3 position) {
  transform.position = parent_ ? parent_->LocalToWorldMatrix().Inverse().MultiplyPoint(position) : position;
}

void GameObject::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 direction = worldTarget - WorldPosition();
  // A target at the object's own place gives no direction, so the rotation stays as it is.
  if (direction.Length() < 1e-6f) return;
  Quaternion world = Quaternion::LookRotation(direction, worldUp);
  // World rotation is parent times local, so the parent's inverse goes on the left to get the
  // local one.
  transform.rotation = parent_ ? (parent_->WorldRotation().Inverse() * world).Normalized() : world;
}

namespace {

// A detached copy: the tree is complete before any of it comes to life.
std::unique_ptr<GameObject> CopyTree(const GameObject& original, std::string name) {
  // The copy has no scene yet, so AttachComponent and SetActive below run no activation hooks.
  auto copy = std::make_unique<GameObject>(std::move(name));
  copy->tag = original.tag;
  copy->transform = original.transform;
  copy->layout = original.layout;
  if (!original.activeSelf()) copy->SetActive(false);
  for (const auto& component : original.components()) {
    if (auto cloned = component->Clone())
      copy->AttachComponent(std::move(cloned));
    else
      Log::Error("Instantiate: a component of '" + original.Path() + "' cannot be copied and is left out");
  }
  // Children keep their names; only the top object gets "(Clone)" from Instantiate.
  for (const auto& child : original.children()) copy->AdoptChild(CopyTree(*child, child->name));
  return copy;
}

void CollectTagged(GameObject& object, std::string_view tag, std::vector<GameObject*>& out) {
  // An inactive object hides its whole subtree from the search.
  if (!object.activeSelf()) return;
  if (object.tag == tag) out.push_back(&object);
  for (const auto& child : object.children()) CollectTagged(*child, tag, out);
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Vec3 position, Quaternion rotation) {
  Scene* scene = original.scene();
  // An original outside any scene is placed in the active scene. Without one the result is null.
  if (!scene && Service<Engine>::Get()) scene = SceneManager::GetActiveScene();
  if (!scene) return nullptr;
  auto copy = CopyTree(original, original.name + "(Clone)");
  // The copy becomes a root, so these are world values even if the original has a parent.
  copy->transform.position = position;
  copy->transform.rotation = rotation;
  GameObject& placed = *copy;
  scene->AdoptRoot(std::move(copy));
  if (placed.activeSelf()) placed.PropagateActivation(true);
  return &placed;
}

// Passes on the original's local placement, so a copy of a child at (1, 0, 0) stands at world (1,
// 0, 0), wherever the parent is.
GameObject* Instantiate(const GameObject& original) {
  return Instantiate(original, original.transform.position, original.transform.rotation);
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  Engine* engine = Service<Engine>::Get();
  if (!engine) return found;
  for (Scene* scene : engine->LoadedScenes())
    for (const auto& root : scene->roots()) CollectTagged(*root, tag, found);
  return found;
}

// Runs the parent's hooks before the children's and frees nothing. Clearing enableCalled first
// keeps OnDisable from running twice.
void GameObject::CallDestroyHooks() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Behaviour& c = *components_[i];
    if (c.lifecycle().enableCalled) {
      c.lifecycle().enableCalled = false;
      c.OnDisable();
    }
    if (c.lifecycle().awoken) c.OnDestroy();
    c.StopAllCoroutines();
    c.CancelInvoke();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->CallDestroyHooks();
}

void GameObject::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetScene(scene);
}

void GameObject::Attach(std::unique_ptr<Behaviour> component) {
  Behaviour& c = *component;
  c.AttachTo(*this);
  // The component must be attached and owned before Register and BringToLife, since the first asks
  // for its object and the second may run hooks that look through the list.
  components_.push_back(std::move(component));
  Engine* engine = Service<Engine>::Get();
  if (!engine) return;
  engine->Register(c);
  if (scene_ && scene_->live() && activeInHierarchy()) engine->BringToLife(c);
}

// Frees the component without calling hooks; Engine::Frame runs OnDisable and OnDestroy before it
// comes here.
void GameObject::RemoveComponent(Behaviour& component) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != components_.end()) components_.erase(it);
}

// Without an installed engine there is no queue, and the call does nothing.
void Destroy(GameObject& object) {
  if (Engine* engine = Service<Engine>::Get()) engine->QueueDestroy(object);
}

void Destroy(Behaviour& component) {
  if (Engine* engine = Service<Engine>::Get()) engine->QueueDestroy(component);
}

}  // namespace vz
