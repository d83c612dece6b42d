#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/behaviour.h"

namespace vz {

// The app's link to the games service. The class-level operations report scores and
// achievements to the installed service without an instance (nowhere when none is installed);
// callers never wait for the answer, which only reaches the log.
class PlayGamesController : public Behaviour {
 public:
  static void PostToLeaderboard(std::int64_t newScore);        // the evade game's board
  static void PostToLeaderboardPuzzle(std::int64_t newScore);  // the puzzle's board
  static void PostToLeaderboardQuiz(std::int64_t newScore);    // the quiz's board
  static void UnlockAchievement(const std::string& id);
  static void IncrementAchievement(const std::string& id, int stepsToIncrement);
  // The service's own screens of the two games' boards (play_games_controller_leaderboards.cpp).
  static void ShowLeaderboardUIPuzzle();
  static void ShowLeaderboardUIQuiz();
};

}  // namespace vz
