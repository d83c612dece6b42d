#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/service.h"
#include "platform/services/games_service.h"

namespace vz::test {

// Keeps every request and its callback, so a test decides when and how the service answers.
// Installed for as long as it lives.
class RecordingGamesService final : public GamesService {
 public:
  struct Request {
    std::string kind;  // "sign-in", "unlock", "increment" or "score"
    std::string id;
    std::int64_t amount = 0;  // steps or score
    Done done;
  };

  // A sign-in's answer also decides whether the service counts as signed in.
  void Authenticate(Done done) override {
    requests.push_back({"sign-in", "", 0, [this, done](bool ok) {
                          authenticated = ok;
                          if (done) done(ok);
                        }});
  }
  void SignOut() override {
    authenticated = false;
    ++signOuts;
  }
  bool IsAuthenticated() const override { return authenticated; }

  void UnlockAchievement(const std::string& id, Done done) override { requests.push_back({"unlock", id, 100, done}); }
  void IncrementAchievement(const std::string& id, int steps, Done done) override {
    requests.push_back({"increment", id, steps, done});
  }
  void ReportScore(std::int64_t score, const std::string& id, Done done) override {
    requests.push_back({"score", id, score, done});
  }
  void LoadLeaderboard(const std::string& id, int, std::function<void(LeaderboardPage)> done) override {
    leaderboardLoads.push_back({id, std::move(done)});
  }
  void LoadAchievements(std::function<void(AchievementList)> done) override {
    achievementLoads.push_back(std::move(done));
  }

  // The requests of one kind, in order.
  std::vector<Request> Of(const std::string& kind) const {
    std::vector<Request> found;
    for (const Request& r : requests)
      if (r.kind == kind) found.push_back(r);
    return found;
  }

  std::vector<Request> requests;
  std::vector<std::pair<std::string, std::function<void(LeaderboardPage)>>> leaderboardLoads;
  std::vector<std::function<void(AchievementList)>> achievementLoads;
  bool authenticated = false;
  int signOuts = 0;

 private:
  Service<GamesService>::Scope installed_{*this};
};

}  // namespace vz::test
