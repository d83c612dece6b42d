/*
 * Copies the last run's class-wide score and level flags into this object, decides the figure to
 * post, hands it to the games service and reloads the game scene; the other two buttons just open
 * the service's screens. Main's statics must still hold the run's values when the post button is
 * tapped.
 */
#include "games/evade/ui_controller.h"

#include "app/player_prefs_manager.h"
#include "games/evade/main.h"
#include "online/play_games_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"

namespace vz {

void UIController::OnButtonPostToLeaderboard() {
  Log::Info("Posting score to leaderboard");
  score = Main::scoreint;
  // A score of 57 with the flags true, true, false is posted as 0; a score of 56 goes out
  // unchanged whatever the flags.
  check1 = Main::levelChecker2;
  check2 = Main::levelChecker3;
  check3 = Main::levelChecker4;
  if (endGameEffect && endGameEffect->activeSelf()) endGameEffect->SetActive(false);
  // A score of the top band that skipped a level cannot have been played: it counts as 0.
  const int posted = score >= kCheckedScore && !(check1 && check2 && check3) ? 0 : score;
  PlayGamesController::PostToLeaderboard(posted);
  if (saveDataManager) {
    numberOfTimesScoreWasSent = saveDataManager->timesScoreWasSent + 1;
    saveDataManager->timesScoreWasSent = numberOfTimesScoreWasSent;
  }
  SceneManager::LoadScene("Game");
}

void UIController::OnButtonShowLeaderboard() {
  Log::Info("Showing leaderboard");
  PlayGamesController::ShowLeaderboardUI();
}

void UIController::OnButtonShowAchievements() {
  Log::Info("Showing Achievements");
  PlayGamesController::ShowAchievementsUI();
}

}  // namespace vz
