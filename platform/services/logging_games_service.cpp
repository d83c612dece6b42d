/*
 * Each request becomes one log line and is answered with success straight away: `done` runs inside
 * the call, before it returns, and an empty `done` is skipped.
 */
#include "platform/services/logging_games_service.h"

#include "platform/engine/log.h"

namespace vz {

void LoggingGamesService::UnlockAchievement(const std::string& achievementId, Done done) {
  Log::Info("Achievement unlocked: " + achievementId);
  if (done) done(true);
}

void LoggingGamesService::IncrementAchievement(const std::string& achievementId, int steps, Done done) {
  Log::Info("Achievement incremented: " + achievementId + " by " + std::to_string(steps));
  if (done) done(true);
}

void LoggingGamesService::ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
  Log::Info("Score reported: " + std::to_string(score) + " to " + leaderboardId);
  if (done) done(true);
}

}  // namespace vz
