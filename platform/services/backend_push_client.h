#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/routine.h"
#include "platform/engine/routine_host.h"
#include "platform/services/push_messaging.h"

namespace vz {

// Push messages of the makers' backend: the installation registers once and keeps its token
// (and how far it has read) in the data folder, readable by the user alone; then one long poll
// at a time waits for messages, so they reach the running app within moments of being sent. A
// message is raised to the handlers and shown as a desktop notification where the desktop
// offers one, else as a long toast. The poll is long-lived, so headless runs never wait for it;
// a failed poll is tried again after a pause that grows to a minute. A refused token registers
// anew.
class BackendPushClient final : public PushMessaging {
 public:
  // How long one poll may wait at the server for a message.
  static constexpr int kPollSeconds = 25;

  BackendPushClient(std::string base, std::filesystem::path registrationFile);

  // Registers (or takes the kept token) and starts polling.
  void Start();

  RoutineHost& routines() { return routines_; }
  std::int64_t next() const { return next_; }  // the first message id not yet delivered

 private:
  Routine Run();
  RoutineOf<bool> Register();
  bool LoadRegistration();
  void SaveRegistration();
  void Deliver(const PushMessage& message);

  std::string base_;
  std::filesystem::path registrationFile_;
  std::string token_;
  std::int64_t next_ = 0;
  RoutineHost routines_;
};

}  // namespace vz
