/*
 * Owns a scene's root objects and looks objects up by path. Roots enter through AdoptRoot and
 * leave through ReleaseRoot, which hands ownership to the caller, or end in DestroyAll. A lookup
 * splits the path, walks each root's tree depth first, and tests every object with the right name
 * against its ancestors.
 */
#include "platform/engine/scene.h"

#include <algorithm>

namespace vz {
namespace {

// The parts are views into `path`, which must outlive them. An empty path gives no parts, and "a/"
// gives just "a".
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    auto slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The ancestors, nearest last, must contain the earlier parts in order.
bool AncestorsMatch(const GameObject& object, const std::vector<std::string_view>& parts) {
  // For "a/c" and an object c under b under a, want starts at 1, b is passed over, and a brings it
  // to 0.
  std::size_t want = parts.size() - 1;  // parts[0 .. want-1] still to find, from the nearest ancestor up
  for (const GameObject* a = object.parent(); a && want > 0; a = a->parent())
    if (a->name == parts[want - 1]) --want;
  return want == 0;
}

void Collect(const GameObject& object, const std::vector<std::string_view>& parts, std::vector<GameObject*>& out) {
  if (object.name == parts.back() && AncestorsMatch(object, parts)) out.push_back(const_cast<GameObject*>(&object));
  for (const auto& child : object.children()) Collect(*child, parts, out);
}

}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { roots_.clear(); }

GameObject& Scene::CreateObject(std::string objectName) {
  auto object = std::make_unique<GameObject>(std::move(objectName));
  GameObject& ref = *object;
  AdoptRoot(std::move(object));
  return ref;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
  root->SetScene(this);
  root->BecameRoot();
  roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::DestroyAll() {
  // All hooks run before any root is freed, so a hook can still reach the other roots. The index
  // keeps the loop valid if a hook adds a root.
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->CallDestroyHooks();
  live_ = false;
  roots_.clear();
}

std::vector<GameObject*> Scene::FindAll(std::string_view path) const {
  std::vector<GameObject*> found;
  auto parts = SplitPath(path);
  if (parts.empty()) return found;
  for (const auto& root : roots_) Collect(*root, parts, found);
  return found;
}

GameObject* Scene::Find(std::string_view path) const {
  auto found = FindAll(path);
  return found.size() == 1 ? found.front() : nullptr;
}

}  // namespace vz
