/*
 * Checks sign-in input, has the store create or match the installation, and later turns session
 * tokens back into player numbers. SignIn makes a fresh token, passes only its hash to the store
 * and returns the token itself to the caller. Authenticate hashes the token it is given and looks
 * first in the in-memory map, then in the store, which fills the map for next time. The map is
 * shared between threads, so it is touched only under the mutex.
 */
#include "backend/player_accounts.h"

#include "backend/api_error.h"
#include "backend/credentials.h"

namespace vz::backend {

namespace {

// Both bounds are inclusive. The ranges are spelled out so that the result does not depend on the
// locale.
bool TokenCharacters(const std::string& text, std::size_t min, std::size_t max) {
  if (text.size() < min || text.size() > max) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

}  // namespace

bool PlayerAccounts::ValidInstallation(const std::string& id) { return TokenCharacters(id, 8, 64); }
bool PlayerAccounts::ValidSecret(const std::string& secret) { return TokenCharacters(secret, 32, 128); }

// Trims spaces at both ends and keeps those inside. A name of spaces alone gives nullopt.
std::optional<std::string> PlayerAccounts::CleanName(const std::string& name) {
  std::size_t begin = name.find_first_not_of(' '), end = name.find_last_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  std::string trimmed = name.substr(begin, end - begin + 1);
  std::size_t characters = 0;
  for (unsigned char c : trimmed) {
    if (c < 0x20 || c == 0x7f) return std::nullopt;
    // For example "é" is the bytes C3 A9: C3 counts, A9 is a continuation byte and does not, so it
    // is one character.
    if ((c & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes; the JSON reader already checked the encoding
  }
  if (characters > 32) return std::nullopt;
  return trimmed;
}

PlayerAccounts::Session PlayerAccounts::SignIn(const std::string& installation, const std::string& secret,
                                               const std::string& name, std::int64_t nowMs) {
  if (!ValidInstallation(installation)) throw ApiError(400, "installation must be 8 to 64 letters, digits, - or _");
  if (!ValidSecret(secret)) throw ApiError(400, "secret must be 32 to 128 letters, digits, - or _");
  std::string cleanName;
  // An empty name is allowed and reaches the store as empty; a name that is empty only after
  // trimming is refused.
  if (!name.empty()) {
    auto cleaned = CleanName(name);
    if (!cleaned) throw ApiError(400, "name must be 1 to 32 characters without control characters");
    cleanName = *cleaned;
  }
  Session session;
  session.token = Credentials::RandomToken();
  std::int64_t expiresAt = nowMs + sessionMs_;
  GamesStore::SignIn result = store_.SignInInstallation(installation, Credentials::Hash(secret), cleanName,
                                                        Credentials::Hash(session.token), nowMs, expiresAt);
  if (result.outcome == GamesStore::SignIn::Outcome::WrongSecret)
    throw ApiError(401, "this installation signs in with another secret");
  session.player = result.player;
  session.name = result.name;
  session.created = result.outcome == GamesStore::SignIn::Outcome::Created;
  session.expiresInSeconds = sessionMs_ / 1000;
  return session;
}

std::int64_t PlayerAccounts::Authenticate(const std::string& token, std::int64_t nowMs) {
  if (token.empty()) throw ApiError(401, "a session token is required");
  std::string hash = Credentials::Hash(token);
  {
    std::lock_guard lock(mutex_);
    if (auto it = known_.find(hash); it != known_.end()) {
      // A session ends at its expiry instant: with expiresAtMs 5000 it is accepted at 4999 and not
      // at 5000.
      if (it->second.expiresAtMs > nowMs) return it->second.player;
      known_.erase(it);
    }
  }
  // Runs without the mutex, so a slow read does not hold up other requests. Two threads may both
  // miss and look up the same token; the second merely overwrites the entry.
  auto session = store_.FindSession(hash, nowMs);
  if (!session) throw ApiError(401, "the session token is unknown or expired");
  std::lock_guard lock(mutex_);
  if (known_.size() >= 100000) known_.clear();  // a bound; the next check of each reads the database again
  known_[hash] = Known{session->player, session->expiresAt};
  return session->player;
}

}  // namespace vz::backend
