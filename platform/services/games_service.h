#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vz {

// One row of a leaderboard as the games service ranks it.
struct LeaderboardEntry {
  std::int64_t player = 0;  // the service's number of the player
  long rank = 0;
  std::string name;
  std::int64_t score = 0;
};

// The top of one leaderboard, and the signed-in player's own row wherever it ranks.
struct LeaderboardPage {
  bool loaded = false;  // false: the service could not be reached or refused; `error` says why
  std::string error;
  std::string id;
  std::string name;  // the board's title, as the service calls it
  long total = 0;    // players on the board
  std::vector<LeaderboardEntry> entries;
  std::optional<LeaderboardEntry> player;  // none when signed out or not on the board
};

// An achievement as the service describes it, with this player's progress.
struct AchievementState {
  std::string id;
  std::string name;
  std::string description;
  int totalSteps = 0;  // 0: unlocked at once, not by steps
  int currentSteps = 0;
  bool unlocked = false;
  // The encoded picture of its icon (PNG), shared so that every screen draws the same texture;
  // null when it has none or it could not be fetched.
  std::shared_ptr<const std::vector<std::uint8_t>> icon;
};

struct AchievementList {
  bool loaded = false;
  std::string error;
  bool signedIn = false;  // false: the list holds the descriptions only, none unlocked
  std::vector<AchievementState> achievements;
};

// The games service: sign-in of the local user, achievements and leaderboard scores, and what the
// service's own screens show. Installed by the app as Service<GamesService>. Requests are made on
// the main thread and never waited for; each callback runs on the main thread, once, and receives
// whether the request succeeded. A signed-out or unreachable service fails every report.
class GamesService {
 public:
  using Done = std::function<void(bool success)>;

  virtual ~GamesService() = default;

  // Signs the local user in (each call is an attempt of its own).
  virtual void Authenticate(Done done) = 0;
  virtual void SignOut() = 0;
  virtual bool IsAuthenticated() const = 0;

  // Reports the achievement as complete (progress 100).
  virtual void UnlockAchievement(const std::string& achievementId, Done done) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, int steps, Done done) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) = 0;

  // What the leaderboard and achievements screens show; the callback always runs, with
  // `loaded` false when the service could not answer.
  virtual void LoadLeaderboard(const std::string& leaderboardId, int count,
                               std::function<void(LeaderboardPage)> done) = 0;
  virtual void LoadAchievements(std::function<void(AchievementList)> done) = 0;

  // True the first time in this service's life that an unlock of the achievement is reported
  // done: the app logs that one, so an unlock repeated every frame is logged once a run.
  bool FirstUnlockReported(const std::string& achievementId) { return reportedUnlocks_.insert(achievementId).second; }

 private:
  std::unordered_set<std::string> reportedUnlocks_;
};

}  // namespace vz
