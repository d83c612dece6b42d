/*
 * Loads a scene from a coroutine that copies the operation's progress to the slider once per frame
 * until it is done.
 */
#include "app/loading_script.h"

#include "app/player_prefs_manager.h"
#include "platform/ui/slider.h"

namespace vz {

void LoadingScript::Start() { LoadScene(sceneToLoad); }

void LoadingScript::LoadScene(const std::string& sceneName) {
  // A new puzzle game starts its guess count afresh.
  if (sceneName == "Game2" && saveDataManager) saveDataManager->tempPuzzleScore = 0;
  UpdateProgressUI(0);
  StartCoroutine(BeginLoad(sceneName));
}

void LoadingScript::UpdateProgressUI(float progress) {
  if (slider) slider->SetValue(progress);
}

// Takes the name by value, as the coroutine can outlive the string its caller passed.
Routine LoadingScript::BeginLoad(std::string sceneName) {
  operation = SceneManager::LoadSceneAsync(sceneName);
  while (operation) {
    // Read before the progress, so the last update shows the finished value.
    bool done = operation->isDone();
    UpdateProgressUI(operation->progress());
    if (done) {
      operation = nullptr;
      co_return;
    }
    co_await NextFrame{};
  }
}

}  // namespace vz
