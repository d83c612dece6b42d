#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace vz {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
  MarkDead();
  children_.clear();
  // Later components may refer to earlier ones in their destructors; destroy in reverse.
  while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  Engine* engine = Service<Engine>::Get();
  if (!scene_ || !scene_->live() || !engine) return;
  // Index loops: a hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Behaviour& c = *components_[i];
    if (nowActive) {
      engine->BringToLife(c);
    } else {
      if (c.lifecycle().enableCalled) {
        c.lifecycle().enableCalled = false;
        c.OnDisable();
      }
      c.StopAllCoroutines();
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->PropagateActivation(nowActive);
}

GameObject& GameObject::AddChild(std::string childName) {
  auto child = std::make_unique<GameObject>(std::move(childName));
  GameObject& ref = *child;
  AdoptChild(std::move(child));
  return ref;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  child->SetScene(scene_);
  children_.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(GameObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  bool was = activeInHierarchy();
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
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots() : children_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetAsLastSibling() {
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; });
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
    if (auto* found = c->FindDescendant(childName)) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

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
  components_.push_back(std::move(component));
  Engine* engine = Service<Engine>::Get();
  if (!engine) return;
  engine->Register(c);
  if (scene_ && scene_->live() && activeInHierarchy()) engine->BringToLife(c);
}

void GameObject::RemoveComponent(Behaviour& component) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != components_.end()) components_.erase(it);
}

void Destroy(GameObject& object) {
  if (Engine* engine = Service<Engine>::Get()) engine->QueueDestroy(object);
}

void Destroy(Behaviour& component) {
  if (Engine* engine = Service<Engine>::Get()) engine->QueueDestroy(component);
}

}  // namespace vz
