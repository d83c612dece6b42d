#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"

namespace vz {

// One loaded scene: its name, its place in the build list and its root objects.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  GameObject& CreateObject(std::string objectName);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Objects named by a path: the last part is the object's name, earlier parts are ancestors in
  // order (not necessarily direct parents). "catchphrases/epic".
  std::vector<GameObject*> FindAll(std::string_view path) const;
  GameObject* Find(std::string_view path) const;  // the only match, or nothing

  // A live scene has had Awake run on its objects; a scene being built has not.
  bool live() const { return live_; }

  // Engine internals.
  void SetLive(bool live) { live_ = live; }
  void AdoptRoot(std::unique_ptr<GameObject> root);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);
  void DestroyAll();

 private:
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace vz
