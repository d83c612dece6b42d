#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/engine/log.h"

namespace vz {

// Until the app draws the games service's leaderboard screens, a request to open one is logged,
// naming the board, so that the games' buttons already lead somewhere.
namespace {
void RequestLeaderboardScreen(const char* leaderboardId) {
  Log::Info(std::string("Leaderboard screen requested: ") + leaderboardId);
}
}  // namespace

void PlayGamesController::ShowLeaderboardUIPuzzle() {
  RequestLeaderboardScreen(GPGSIds::leaderboard_slappers_puzzle_solvers);
}

void PlayGamesController::ShowLeaderboardUIQuiz() {
  RequestLeaderboardScreen(GPGSIds::leaderboard_slappers_quiz_records);
}

}  // namespace vz
