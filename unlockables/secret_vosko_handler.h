#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class Animator;
class PlayerPrefsManager;
class SoundManager;

// The hidden creator button that the memes viewer pops up now and then: a tap unlocks the
// epic-low sound, plays it, and sends the button off through its "exit" animation.
class SecretVoskoHandler : public Behaviour {
 public:
  Ref<GameObject> locked;   // the epic-low sound's locked twin
  Ref<GameObject> epic_low; // the epic-low sound button
  Ref<GameObject> speechBalloon;
  Ref<Animator> myAnimator;  // taken from its own object at start
  Ref<SoundManager> soundManager;
  Ref<PlayerPrefsManager> saveDataManager;

  static constexpr const char* kExitTrigger = "exit";

  void Start() override;
  // The button's tap.
  void Hide();
  // The end of the exit animation.
  void DisableAfterHiding();
};

}  // namespace vz
