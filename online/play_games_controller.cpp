#include "online/play_games_controller.h"

#include "online/gpgs_ids.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/services/games_service.h"

namespace vz {

namespace {

// The three boards share their two log lines.
void PostScore(std::int64_t score, const char* leaderboardId) {
  GamesService* games = Service<GamesService>::Get();
  if (!games) return;
  games->ReportScore(score, leaderboardId, [](bool success) {
    if (success)
      Log::Info("Posted new score to leaderboard");
    else
      Log::Error("Unable to post new score to leaderboard");
  });
}

}  // namespace

void PlayGamesController::PostToLeaderboard(std::int64_t newScore) {
  PostScore(newScore, GPGSIds::leaderboard_slappers_hall_of_fame);
}

void PlayGamesController::PostToLeaderboardPuzzle(std::int64_t newScore) {
  PostScore(newScore, GPGSIds::leaderboard_slappers_puzzle_solvers);
}

void PlayGamesController::PostToLeaderboardQuiz(std::int64_t newScore) {
  PostScore(newScore, GPGSIds::leaderboard_slappers_quiz_records);
}

void PlayGamesController::UnlockAchievement(const std::string& id) {
  // A failed unlock leaves no trace: the local unlocks never depend on the service.
  GamesService* games = Service<GamesService>::Get();
  if (!games) return;
  games->UnlockAchievement(id, [id](bool success) {
    // The line keeps its established wording, spelling included, for whoever reads the logs.
    if (success) Log::Info("Achievement " + id + " unlocked successfuly.");
  });
}

void PlayGamesController::IncrementAchievement(const std::string& id, int stepsToIncrement) {
  if (GamesService* games = Service<GamesService>::Get()) games->IncrementAchievement(id, stepsToIncrement, nullptr);
}

}  // namespace vz
