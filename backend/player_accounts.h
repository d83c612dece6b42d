#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "backend/games_store.h"

namespace vz::backend {

// Sign-in of installations and the sessions it hands out. The installation keeps a random
// secret; the server keeps its hash, and of each session token only the hash too. Sessions that
// were checked once are remembered in memory, so a request costs no database read.
class PlayerAccounts {
 public:
  PlayerAccounts(GamesStore& store, std::int64_t sessionSeconds) : store_(store), sessionMs_(sessionSeconds * 1000) {}

  struct Session {
    std::int64_t player = 0;
    std::string name;
    std::string token;  // handed to the client, never stored
    std::int64_t expiresInSeconds = 0;
    bool created = false;
  };
  // Throws ApiError: 400 for a malformed installation id, secret or name; 401 for a wrong secret.
  Session SignIn(const std::string& installation, const std::string& secret, const std::string& name,
                 std::int64_t nowMs);
  // The player of a session token; throws ApiError 401 when it is unknown or expired.
  std::int64_t Authenticate(const std::string& token, std::int64_t nowMs);

  // Installation ids and secrets: letters, digits, "-" and "_"; ids of 8 to 64 characters,
  // secrets of 32 to 128. Names: 1 to 32 characters after trimming, no control characters.
  static bool ValidInstallation(const std::string& id);
  static bool ValidSecret(const std::string& secret);
  static std::optional<std::string> CleanName(const std::string& name);

 private:
  GamesStore& store_;
  const std::int64_t sessionMs_;
  std::mutex mutex_;
  struct Known {
    std::int64_t player;
    std::int64_t expiresAtMs;
  };
  std::unordered_map<std::string, Known> known_;  // session hash -> player
};

}  // namespace vz::backend
