#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vz {

// Who this installation is to the games service: a random id and a random secret, made at the
// first sign-in and kept in the data folder, readable by the user alone (0600). The service keeps
// only a hash of the secret, so the file is the one key to the player's scores and achievements.
struct InstallationIdentity {
  std::string installation;  // 32 hex digits
  std::string secret;        // 64 hex digits

  // The identity kept in the file, or a new one written there. A file that is not an identity
  // (damaged, edited, not a regular file) is moved aside as "<name>.unreadable" with one log line
  // and a new identity takes its place. Nothing when no identity can be kept (the folder cannot be
  // written, or the system gives no random bytes); the reason is logged.
  static std::optional<InstallationIdentity> LoadOrCreate(const std::filesystem::path& file);
};

// `bytes` random bytes from the system as hex digits; empty when the system has none to give.
std::string RandomHex(std::size_t bytes);

}  // namespace vz
