#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

// The evade game's pop-out of the leaderboard and achievements buttons: its games-menu button
// opens it over a dimming layer (the drag control hidden meanwhile) and closes it again.
class ButtonAnimation : public Behaviour {
 public:
  Ref<GameObject> leaderboard;   // the two pop-out buttons, each with its animator
  Ref<GameObject> achievements;
  Ref<GameObject> background;
  Ref<GameObject> joystick;
  bool isOpen = false;

  void Start() override;
  void OpenGoogleGamesMenu();
};

}  // namespace vz
