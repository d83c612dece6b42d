/*
 * Turns settings into the addresses the app calls. ConfiguredBackend picks the backend first; its
 * answer may be the embedded marker, which is no address, so FromSettings needs a real base
 * address instead. Each service then takes its own setting or falls back to that base.
 */
#include "platform/services/service_addresses.h"

#include "platform/engine/log.h"
#include "platform/storage/settings.h"

namespace vz {
namespace {

bool IsWebAddress(const std::string& text) {
  // Only the prefix is checked, in lowercase.
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

std::string WithoutTrailingSlash(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

// The setting when it is a web address, else the fallback; anything else set there is logged.
std::string Address(const char* key, const std::string& fallback) {
  // An absent setting and an empty one look the same here, and neither is logged.
  std::string value = Settings::GetString(key, "");
  if (value.empty()) return fallback;
  if (IsWebAddress(value)) return WithoutTrailingSlash(value);
  Log::Error(std::string("Settings: ") + key + " is not an http or https address; " + fallback + " is used");
  return fallback;
}

}  // namespace

std::string ServiceAddresses::ConfiguredBackend() {
  std::string backend = Settings::GetString("services.backend", kEmbedded);
  if (backend == kEmbedded) return backend;
  if (IsWebAddress(backend)) return WithoutTrailingSlash(backend);
  Log::Error("Settings: services.backend is neither \"embedded\" nor an http or https address; the embedded backend is used");
  return kEmbedded;
}

ServiceAddresses ServiceAddresses::FromSettings(const std::string& backend) {
  ServiceAddresses a;
  // `backend` is joined to the path as it stands, so it must come without a trailing slash.
  a.probe = Address("services.probe", backend + "/probe");
  // The inner call supplies the fallback: services.links wins, then links.host, then the backend.
  a.links = Address("services.links", Address("links.host", backend));
  a.remoteConfig = Address("services.remote_config", backend + "/v1/remote-config");
  a.games = Address("services.games", backend);
  a.push = Address("services.push", backend);
  a.pictures = Address("services.pictures", backend);
  a.ads = Address("services.ads", backend);
  double timeout = Settings::GetNumber("services.probe_timeout_seconds", a.probeTimeoutSeconds);
  // Zero or a negative number keeps the default of 10 seconds.
  if (timeout > 0) a.probeTimeoutSeconds = timeout;
  return a;
}

}  // namespace vz
