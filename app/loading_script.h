#pragma once

#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/scene_manager.h"

namespace vz {

class Slider;
class PlayerPrefsManager;

// A loading screen: loads its target scene asynchronously behind a progress bar.
class LoadingScript : public Behaviour {
 public:
  void Start() override;

  std::string sceneToLoad;
  Ref<Slider> slider;
  std::shared_ptr<AsyncOperation> operation;
  Ref<PlayerPrefsManager> saveDataManager;

  void LoadScene(const std::string& sceneName);
  void UpdateProgressUI(float progress);

 private:
  Routine BeginLoad(std::string sceneName);
};

}  // namespace vz
