#include "platform/services/games_service.h"

#include "platform/engine/log.h"

namespace vz {

namespace {

// Until a player profile is installed, requests are accepted and written to the log, so the
// callers' own success paths run and a run can still be read back from the log.
class LoggingGamesService final : public GamesService {
 public:
  void UnlockAchievement(const std::string& achievementId, Done done) override {
    Log::Info("Achievement unlocked: " + achievementId);
    if (done) done(true);
  }
  void IncrementAchievement(const std::string& achievementId, int steps, Done done) override {
    Log::Info("Achievement incremented: " + achievementId + " by " + std::to_string(steps));
    if (done) done(true);
  }
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) override {
    Log::Info("Score reported: " + std::to_string(score) + " to " + leaderboardId);
    if (done) done(true);
  }
};

LoggingGamesService& Default() {
  static LoggingGamesService service;
  return service;
}

GamesService* installed = nullptr;

}  // namespace

GamesService& GamesService::Current() { return installed ? *installed : Default(); }

void GamesService::SetCurrent(GamesService* service) { installed = service; }

}  // namespace vz
