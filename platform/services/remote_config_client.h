#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/date_time.h"

namespace vz {

// Whether the remote-configuration client can run here.
enum class DependencyStatus {
  Available,
  UnavailableStore,  // its store in the data folder cannot be read or written
  UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);  // "Available", "UnavailableStore", ...

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// What the client knows of its fetches.
struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;  // Invalid: none made yet
  std::optional<DateTime> fetchTime;  // of the last successful fetch (kept across runs)
  DateTime throttledEndTime;          // when fetching is allowed again after a throttled one
  std::string lastFailure;            // why the last fetch failed, for the log
};

// An asynchronous step of the client. It ends once, as completed, faulted or cancelled, on the
// main thread and never inside the call that started it; its continuations then run there, in
// the order they were registered.
class RemoteConfigTask {
 public:
  enum class State { Running, Completed, Faulted, Cancelled };
  using Continuation = std::function<void(const RemoteConfigTask&)>;

  State state() const { return state_; }
  bool IsCompleted() const { return state_ != State::Running; }
  bool IsFaulted() const { return state_ == State::Faulted; }
  bool IsCanceled() const { return state_ == State::Cancelled; }
  const std::string& error() const { return error_; }  // why it faulted

  // Runs `continuation` once this task has ended (at once when it has already); the task returned
  // ends when it has run.
  std::shared_ptr<RemoteConfigTask> ContinueWithOnMainThread(Continuation continuation);

  // For the client, on the main thread: ends the task and runs its continuations. A task that
  // has ended already stays as it was.
  void Finish(State state, std::string error = {});

 private:
  struct Pending {
    Continuation continuation;
    std::shared_ptr<RemoteConfigTask> next;
  };
  State state_ = State::Running;
  std::string error_;
  std::vector<Pending> pending_;
};
using RemoteConfigTaskRef = std::shared_ptr<RemoteConfigTask>;

// The remote configuration: values by key that the makers publish. Fetched values take effect
// only when activated; reads see the active values, else the defaults, else the empty text.
// Installed by the app as Service<RemoteConfigClient>; every callback runs on the main thread.
class RemoteConfigClient {
 public:
  virtual ~RemoteConfigClient() = default;

  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual RemoteConfigTaskRef SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // Asks the service for its values unless the last successful fetch is younger than
  // `cacheExpirationSeconds` (0: always ask).
  virtual RemoteConfigTaskRef Fetch(double cacheExpirationSeconds) = 0;
  virtual RemoteConfigTaskRef Activate() = 0;
  virtual std::string GetValue(const std::string& key) const = 0;
  virtual ConfigInfo Info() const = 0;
};

}  // namespace vz
