/*
 * Leaves the puzzle by scene name and cycles the card back, with the chosen skin reaching the
 * level 1 controller through the record.
 */
#include "games/puzzle/game2_manager.h"

#include "app/player_prefs_manager.h"
#include "games/puzzle/game2_controller.h"
#include "platform/engine/scene_manager.h"

namespace vz {

void Game2Manager::Back() { SceneManager::LoadScene("Loading Screen"); }

void Game2Manager::Restart() { SceneManager::LoadScene("Loading Screen 3"); }

void Game2Manager::ChangeSkin() {
  if (!saveDataManager) return;
  const int current = saveDataManager->skin2;
  const int next = current == 0 || current == 1 ? current + 1 : 0;  // any other value starts over
  // Must be stored before GetButtons is called, as that takes the skin from the record.
  saveDataManager->skin2 = next;
  skin = next;
  if (game2Controller1) game2Controller1->GetButtons();
}

}  // namespace vz
