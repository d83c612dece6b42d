#pragma once

#include <functional>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace vz {

class Button;
class Game2Manager;
class GameObject;

// Before a puzzle starts the card back can be changed and there is nothing to restart; once it
// has started it is the other way round. Also the end panel's two leaderboard buttons.
class Game2Resetter : public Behaviour {
 public:
  bool isGameStarted = false;
  Ref<Button> buttonRestart;
  Ref<Button> buttonSelectSkin;
  Ref<GameObject> game2AdmobHandler;
  // What a post of a score of 35 guesses or fewer asks of the scene's ad component (an
  // interstitial, which also starts a fresh game); the scene wires it. Unwired, it is logged.
  std::function<void()> showInterstitial;
  Ref<Game2Manager> sceneManager;

  void Update() override;
  void TriggerStart() { isGameStarted = true; }
  void OnButtonPostToLeaderboardPuzzle();
  void OnButtonShowLeaderboardPuzzle();
};

}  // namespace vz
