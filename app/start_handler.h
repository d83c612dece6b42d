#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

// The start screen: shows the start button after a moment; the button opens the soundboard
// through "Loading Screen".
class StartHandler : public Behaviour {
 public:
  StartHandler();
  void Start() override;

  Ref<GameObject> startButton;
  float startButtonDelay = 1.0f;  // seconds before the start button appears

  void StartButton();
  void Loading();
};

}  // namespace vz
