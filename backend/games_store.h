#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/sql_database.h"

namespace vz::backend {

// Everything the backend keeps, in one schema that SQLite and PostgreSQL share: players and
// their sessions, each player's best per leaderboard with a count of entries per value (so a rank
// is a sum over a few hundred values, not a count over millions of rows), achievement progress,
// push registrations and messages. Only hashes of secrets and tokens are stored.
//
// A leaderboard entry is stored as a rank value, higher being better: the caller turns a board
// where fewer is better into negated scores.
class GamesStore {
 public:
  explicit GamesStore(SqlDatabase& database);  // creates the tables that are missing

  struct SignIn {
    enum class Outcome { Created, SignedIn, WrongSecret } outcome;
    std::int64_t player = 0;
    std::string name;
  };
  // Creates the installation's player at its first sign-in; afterwards the secret's hash must
  // match. A matching sign-in (or a creation) stores the session; a refused one changes nothing.
  // An empty name keeps the player's name ("Slapper <id>" for a new player).
  SignIn SignInInstallation(const std::string& installation, const std::string& secretHash, const std::string& name,
                            const std::string& sessionHash, std::int64_t now, std::int64_t sessionExpiry);
  struct Session {
    std::int64_t player = 0;
    std::int64_t expiresAt = 0;
  };
  std::optional<Session> FindSession(const std::string& sessionHash, std::int64_t now);
  std::optional<std::string> PlayerName(std::int64_t player);

  struct Post {
    bool improved = false;
    std::int64_t best = 0;  // rank value
  };
  Post PostScore(const std::string& board, std::int64_t player, std::int64_t rankValue, std::int64_t now);

  struct Entry {
    std::int64_t rank = 0;  // 1 + the number of better entries: ties share a rank
    std::int64_t player = 0;
    std::string name;
    std::int64_t rankValue = 0;
  };
  struct Page {
    std::int64_t total = 0;
    std::vector<Entry> entries;  // best first; ties by who reached the value first
    std::optional<Entry> me;
  };
  Page LeaderboardPage(const std::string& board, std::int64_t offset, std::int64_t limit,
                       std::optional<std::int64_t> player);

  struct Progress {
    std::int64_t steps = 0;
    bool unlocked = false;
    bool newlyUnlocked = false;
  };
  // Adds steps (capped at the total); reaching the total unlocks for good.
  Progress AddSteps(std::int64_t player, const std::string& achievement, std::int64_t steps, std::int64_t total,
                    std::int64_t now);
  struct AchievementState {
    std::string id;
    std::int64_t steps = 0;
    std::optional<std::int64_t> unlockedAt;
  };
  std::vector<AchievementState> Achievements(std::int64_t player);

  struct PushMessage {
    std::int64_t id = 0;
    std::string from, title, body;
    std::int64_t sentAt = 0;
  };
  void AddPushToken(const std::string& tokenHash, std::int64_t now);
  bool HasPushToken(const std::string& tokenHash);
  std::int64_t AddPushMessage(const std::string& from, const std::string& title, const std::string& body,
                              std::int64_t now);
  std::vector<PushMessage> PushMessagesAfter(std::int64_t after, std::int64_t limit);
  std::int64_t LastPushMessageId();

 private:
  SqlDatabase& db_;
};

}  // namespace vz::backend
