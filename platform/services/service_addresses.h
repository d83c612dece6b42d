#pragma once

#include <string>

namespace vz {

// Where the app reaches the makers' backend: one base address for all of it, or each service on
// its own. Read from config.toml's [services] table and installed as Service<ServiceAddresses>.
struct ServiceAddresses {
  // What [services] backend names when the app runs the backend in its own process.
  static constexpr const char* kEmbedded = "embedded";

  std::string probe;         // the connectivity probe's page
  std::string links;         // the host the sounds' download links point to
  std::string remoteConfig;  // the remote values' address
  std::string games;         // base address of the games service (sign-in, boards, achievements)
  std::string push;          // base address of push registration and messages
  std::string pictures;      // the base the backend gives picture addresses in (news, memes, icons)
  std::string ads;           // base address of the house ads
  double probeTimeoutSeconds = 10;

  // [services] backend: kEmbedded (also when absent, and when it is no http(s) address, which
  // is logged), or the deployed backend's address without a trailing "/".
  static std::string ConfiguredBackend();
  // Every address from `backend` (an http(s) base address), each overridden by its own setting:
  // services.probe, services.links (or the older links.host), services.remote_config,
  // services.games, services.push, services.pictures, services.ads; services.probe_timeout_seconds.
  static ServiceAddresses FromSettings(const std::string& backend);
};

}  // namespace vz
