#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/routine.h"
#include "platform/engine/routine_host.h"
#include "platform/services/remote_config_client.h"

namespace vz {

// The makers' remote values over the backend's /v1/remote-config. The store file in the data
// folder keeps this installation's id, the fetched values with their ETag and fetch time, and the
// active values, written atomically at every change, so activated values outlive the run. A fetch
// asks with the ETag of what it holds (an unchanged document costs the server no body) and is
// refused on the client's side until the end of a throttle the server announced. A document that
// is not an object of key to text, nests deeper than kMaxDepth or is longer than kMaxBytes fails
// the fetch and changes nothing.
class BackendRemoteConfig final : public RemoteConfigClient {
 public:
  static constexpr std::size_t kMaxBytes = 1u << 20;
  static constexpr int kMaxDepth = 4;

  // `now` gives the local date and time (default: the engine's, Time::LocalNow).
  BackendRemoteConfig(std::string address, std::filesystem::path storeFile, std::function<DateTime()> now = {});

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  RemoteConfigTaskRef SetDefaults(const std::map<std::string, std::string>& defaults) override;
  RemoteConfigTaskRef Fetch(double cacheExpirationSeconds) override;
  RemoteConfigTaskRef Activate() override;
  std::string GetValue(const std::string& key) const override;
  ConfigInfo Info() const override;

  // Where its answers are handled; the runtime steps it at each frame's end after the web pump.
  RoutineHost& routines() { return routines_; }

  // Why a document cannot be taken as remote values, or empty when it can (then `values` holds them).
  static std::string ReadDocument(const std::string& text, std::map<std::string, std::string>& values);

 private:
  bool LoadStore();
  bool SaveStore();
  Routine RunFetch(RemoteConfigTaskRef task, double cacheExpirationSeconds);
  Routine FinishLater(RemoteConfigTaskRef task);
  void Fail(FetchFailureReason reason, std::string why);

  std::string address_;
  std::filesystem::path storeFile_;
  std::function<DateTime()> now_;
  bool started_ = false;  // the store was found usable

  std::string installation_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  std::string fetchedEtag_;
  bool fetchedNewer_ = false;  // fetched values not activated yet
  ConfigInfo info_;
  int fetching_ = 0;  // fetches under way
  RoutineHost routines_;
};

}  // namespace vz
