#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vz {

class Scene;
class GameObject;

// What a scene builder gets: the scene to fill, and a way to split the work into steps so that
// an asynchronous load spreads over frames and reports real progress.
class SceneLoadContext {
 public:
  virtual ~SceneLoadContext() = default;
  virtual Scene& scene() = 0;
  // A unit of main-thread work (build a panel, wire references).
  virtual void Step(std::function<void()> work) = 0;
  // Work that touches no scene object (decode clips, read pictures): on a worker thread in a
  // windowed run, inline in a deterministic one; `then` runs on the main thread afterwards.
  virtual void Background(std::function<void()> work, std::function<void()> then = {}) = 0;
};

using SceneBuilder = std::function<void(SceneLoadContext&)>;

// The handle of an asynchronous load.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }

  // Engine internals.
  void Set(float progress, bool done) {
    progress_ = progress;
    done_ = done;
  }

 private:
  float progress_ = 0;
  bool done_ = false;
};

// Scene loading of the running engine.
class SceneManager {
 public:
  static void AddToBuild(std::string name, SceneBuilder builder);
  static int SceneCountInBuildSettings();
  static std::string SceneNameAt(int buildIndex);

  // The switch happens at the end of the frame.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  // Builds the scene over several frames; the engine switches to it once it is loaded.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  static Scene* GetActiveScene();
  static std::string ActiveSceneName();
  static int ActiveSceneIndex();

  // Keeps a root object across scene changes.
  static void DontDestroyOnLoad(GameObject& root);
};

}  // namespace vz
