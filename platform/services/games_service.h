#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vz {

// The games service that achievements and leaderboard scores are reported to, installed by the
// app as Service<GamesService>. Requests are made on the main thread and never waited for; each
// callback, when the service answers, also runs on the main thread and receives whether the
// request succeeded.
class GamesService {
 public:
  using Done = std::function<void(bool success)>;

  virtual ~GamesService() = default;

  // Reports the achievement as complete (progress 100).
  virtual void UnlockAchievement(const std::string& achievementId, Done done) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, int steps, Done done) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) = 0;
};

}  // namespace vz
