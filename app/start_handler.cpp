/*
 * Reveals the start button after startButtonDelay: Start invokes by name the method that the
 * constructor registered under "StartButton".
 */
#include "app/start_handler.h"

#include "platform/engine/scene_manager.h"

namespace vz {

StartHandler::StartHandler() { Method("StartButton", [this] { StartButton(); }); }

void StartHandler::Start() { Invoke("StartButton", startButtonDelay); }

void StartHandler::StartButton() {
  if (startButton) startButton->SetActive(true);
}

void StartHandler::Loading() { SceneManager::LoadScene("Loading Screen"); }

}  // namespace vz
