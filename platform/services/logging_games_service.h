#pragma once

#include "platform/services/games_service.h"

namespace vz {

// The games service until a player profile is served: requests are accepted and written to the
// log, so the callers' own success paths run and a run can still be read back from the log.
class LoggingGamesService final : public GamesService {
 public:
  void UnlockAchievement(const std::string& achievementId, Done done) override;
  void IncrementAchievement(const std::string& achievementId, int steps, Done done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;
};

}  // namespace vz
