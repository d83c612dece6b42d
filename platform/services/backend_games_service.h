#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/routine.h"
#include "platform/engine/routine_host.h"
#include "platform/services/games_service.h"
#include "platform/services/installation_identity.h"

namespace vz {

class WebRequest;

// The games service of the makers' backend, over its /v1 API (backend/README.md): the
// installation signs in with its secret and gets a session token; scores, unlocks and increments
// are posted with it, and a refused token (401) is renewed by one sign-in and the request sent
// once more. Requests go through the installed WebClient; the answers are handled in routines of
// its own, which the owner steps between frames (routines()), so every callback runs on the main
// thread. An unlock or increment of an achievement this client knows to be unlocked already is
// answered at once, without a request.
class BackendGamesService final : public GamesService {
 public:
  // `base`: the service's address ("http://127.0.0.1:8765"); `identityFile`: where the
  // installation's id and secret are kept (made at the first sign-in).
  BackendGamesService(std::string base, std::filesystem::path identityFile);

  void Authenticate(Done done) override;
  void SignOut() override;
  bool IsAuthenticated() const override { return !token_.empty(); }

  void UnlockAchievement(const std::string& achievementId, Done done) override;
  void IncrementAchievement(const std::string& achievementId, int steps, Done done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;

  void LoadLeaderboard(const std::string& leaderboardId, int count, std::function<void(LeaderboardPage)> done) override;
  void LoadAchievements(std::function<void(AchievementList)> done) override;

  RoutineHost& routines() { return routines_; }
  const std::string& playerName() const { return playerName_; }

 private:
  // The answer of one request to the service.
  struct Answer {
    bool ok = false;
    long status = 0;
    std::string error;  // empty when ok
    std::string body;
  };

  bool AnsweredLocally(const std::string& achievementId, Done& done);
  Routine SignIn(Done done);
  RoutineOf<bool> SignInOnce();
  RoutineOf<Answer> Call(std::string method, std::string path, std::string body, bool withToken);
  // A report about `id` (an achievement or a board); a refused id is never sent.
  Routine Write(std::string id, std::string path, std::string body, bool isAchievement, Done done);
  Routine FetchLeaderboard(std::string leaderboardId, int count, std::function<void(LeaderboardPage)> done);
  Routine FetchAchievements(std::function<void(AchievementList)> done);
  Routine LearnUnlocked();

  std::string base_;
  std::filesystem::path identityFile_;
  std::optional<InstallationIdentity> identity_;
  std::string token_;
  std::string playerName_;
  std::unordered_set<std::string> unlocked_;  // known to be unlocked on the service
  std::unordered_map<std::string, std::string> boardNames_;
  std::unordered_map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> icons_;  // by address
  RoutineHost routines_;
};

}  // namespace vz
