/*
 * A task leaves Running once, and that moment releases the continuations waiting on it and the
 * tasks chained behind them.
 */
#include "platform/services/remote_config_client.h"

#include <utility>

namespace vz {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableStore: return "UnavailableStore";
    case DependencyStatus::UnavailableOther: break;
  }
  return "UnavailableOther";
}

RemoteConfigTaskRef RemoteConfigTask::ContinueWithOnMainThread(Continuation continuation) {
  auto next = std::make_shared<RemoteConfigTask>();
  if (IsCompleted()) {
    if (continuation) continuation(*this);
    next->Finish(State::Completed);
  } else {
    pending_.push_back({std::move(continuation), next});
  }
  return next;
}

void RemoteConfigTask::Finish(State state, std::string error) {
  // The first ending wins; a later state or error is dropped.
  if (IsCompleted() || state == State::Running) return;
  state_ = state;
  error_ = std::move(error);
  // The state is already final here, so a continuation registering another one has it run at once
  // instead of growing this list.
  std::vector<Pending> pending = std::exchange(pending_, {});
  for (Pending& p : pending) {
    if (p.continuation) p.continuation(*this);
    // Completed even if this task faulted: it only says the continuation has run.
    p.next->Finish(State::Completed);
  }
}

}  // namespace vz
