#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/service.h"
#include "platform/services/remote_config_client.h"

namespace vz::test {

// A remote-configuration client whose every answer the test gives: the dependency status, the
// active values, the fetch information, and when and how each fetch ends. Installed for as long
// as it lives.
class ScriptedRemoteConfig final : public RemoteConfigClient {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override { dependencyChecks.push_back(done); }
  RemoteConfigTaskRef SetDefaults(const std::map<std::string, std::string>& d) override {
    defaults = d;
    return std::make_shared<RemoteConfigTask>();
  }
  RemoteConfigTaskRef Fetch(double cacheExpirationSeconds) override {
    cacheExpirations.push_back(cacheExpirationSeconds);
    fetches.push_back(std::make_shared<RemoteConfigTask>());
    return fetches.back();
  }
  RemoteConfigTaskRef Activate() override {
    ++activations;
    return std::make_shared<RemoteConfigTask>();
  }
  std::string GetValue(const std::string& key) const override {
    auto it = active.find(key);
    return it != active.end() ? it->second : std::string();
  }
  ConfigInfo Info() const override { return info; }

  // Answers the first dependency check still waiting.
  void AnswerDependencies(DependencyStatus status) {
    auto done = dependencyChecks.front();
    dependencyChecks.erase(dependencyChecks.begin());
    done(status);
  }
  // Ends the latest fetch after setting what the fetch information then says.
  void EndFetch(RemoteConfigTask::State state, LastFetchStatus status,
                FetchFailureReason reason = FetchFailureReason::Invalid) {
    info.lastFetchStatus = status;
    info.lastFetchFailureReason = reason;
    fetches.back()->Finish(state);
  }

  std::vector<std::function<void(DependencyStatus)>> dependencyChecks;
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> active;
  std::vector<RemoteConfigTaskRef> fetches;
  std::vector<double> cacheExpirations;
  int activations = 0;
  ConfigInfo info;

 private:
  Service<RemoteConfigClient>::Scope installed_{*this};
};

}  // namespace vz::test
