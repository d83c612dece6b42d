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
    std::string kind;  // "unlock", "increment" or "score"
    std::string id;
    std::int64_t amount = 0;  // steps or score
    Done done;
  };

  void UnlockAchievement(const std::string& id, Done done) override { requests.push_back({"unlock", id, 100, done}); }
  void IncrementAchievement(const std::string& id, int steps, Done done) override {
    requests.push_back({"increment", id, steps, done});
  }
  void ReportScore(std::int64_t score, const std::string& id, Done done) override {
    requests.push_back({"score", id, score, done});
  }

  std::vector<Request> requests;

 private:
  Service<GamesService>::Scope installed_{*this};
};

}  // namespace vz::test
