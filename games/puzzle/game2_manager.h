#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace vz {

class Game2Controller;
class PlayerPrefsManager;

// The puzzle scene's buttons around the game: back to the soundboard, a fresh game, the card back.
class Game2Manager : public Behaviour {
 public:
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<Game2Controller> game2Controller1;
  int skin = 0;

  void Back();     // "Loading Screen", then the soundboard
  void Restart();  // a fresh game through "Loading Screen 3"
  // The next card back (0, 1, 2, then 0 again), stored in the record and painted on level 1.
  void ChangeSkin();
};

}  // namespace vz
