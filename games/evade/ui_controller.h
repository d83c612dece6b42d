#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace vz {

class PlayerPrefsManager;

// The end-of-run buttons of the evade game: posting the score (which starts a new game) and the
// games service's leaderboard and achievements screens.
class UIController : public Behaviour {
 public:
  Ref<GameObject> endGameEffect;
  Ref<PlayerPrefsManager> saveDataManager;
  int score = 0;
  bool check1 = false, check2 = false, check3 = false;
  int numberOfTimesScoreWasSent = 0;

  // Scores from here on need every level's flag, or they are posted as 0.
  static constexpr int kCheckedScore = 57;

  void OnButtonPostToLeaderboard();
  void OnButtonShowLeaderboard();
  void OnButtonShowAchievements();
};

}  // namespace vz
