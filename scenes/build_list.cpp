/*
 * Lists the app's scenes, with a loading screen before each one but the start screen.
 */
#include "scenes/build_list.h"

#include "platform/engine/scene_manager.h"
#include "scenes/loading_screen.h"
#include "scenes/evade_scene.h"
#include "scenes/main_scene.h"
#include "scenes/puzzle_scene.h"
#include "scenes/quiz_scene.h"
#include "scenes/start_screen.h"

namespace vz {

// The order of the calls sets the index: the start screen is 0, "Loading Screen 2" is 3 and "Game"
// is 4, so a scene inserted midway shifts those after it.
void RegisterBuildList() {
  SceneManager::AddToBuild(kStartSceneName, BuildStartScreen);
  SceneManager::AddToBuild("Loading Screen", LoadingScreen("MainScene"));
  SceneManager::AddToBuild("MainScene", BuildMainScene);
  SceneManager::AddToBuild("Loading Screen 2", LoadingScreen("Game"));
  SceneManager::AddToBuild("Game", BuildEvadeScene);
  SceneManager::AddToBuild("Loading Screen 3", LoadingScreen("Game2"));
  SceneManager::AddToBuild("Game2", BuildPuzzleScene);
  SceneManager::AddToBuild("Loading Screen 4", LoadingScreen(kQuizSceneName));
  SceneManager::AddToBuild(kQuizSceneName, BuildQuizScene);
}

}  // namespace vz
