/*
 * Switches two buttons on each update from a flag the puzzle controller sets when play begins, and
 * serves the end panel from the class-wide guess count.
 */
#include "games/puzzle/game2_resetter.h"

#include "games/puzzle/game2_controller.h"
#include "games/puzzle/game2_manager.h"
#include "online/play_games_controller.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"

namespace vz {
namespace {
constexpr int kInterstitialGuesses = 35;
}  // namespace

void Game2Resetter::Update() {
  if (buttonRestart) buttonRestart->interactable = isGameStarted;
  if (buttonSelectSkin) buttonSelectSkin->interactable = !isGameStarted;
}

void Game2Resetter::OnButtonPostToLeaderboardPuzzle() {
  Log::Info("Posting score to puzzle leaderboard");
  const int score = Game2Controller::countGuesses;
  PlayGamesController::PostToLeaderboardPuzzle(score);
  // The bound is inclusive: 35 guesses go on to the interstitial, 36 stop after the post.
  if (score > kInterstitialGuesses) return;
  if (showInterstitial)
    showInterstitial();
  else
    Log::Info("Interstitial requested after the puzzle score");
}

void Game2Resetter::OnButtonShowLeaderboardPuzzle() {
  Log::Info("Showing puzzle leaderboard");
  PlayGamesController::ShowLeaderboardUIPuzzle();
  // Looking at the leaderboard also gives up the finished grid, as the restart leaves this scene.
  if (sceneManager) sceneManager->Restart();
}

}  // namespace vz
