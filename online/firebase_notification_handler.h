#pragma once

#include <string>

#include "platform/engine/behaviour.h"

namespace vz {

struct PushMessage;

// Writes a log line when the push-messaging client has this installation's token (the token
// itself stays out of the log) and when a message reaches the running app. It subscribes at its
// start and unsubscribes when its scene ends.
class FirebaseNotificationHandler : public Behaviour {
 public:
  void Start() override;
  void OnDestroy() override;

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const PushMessage& message);

 private:
  int tokenHandler_ = 0;
  int messageHandler_ = 0;
};

}  // namespace vz
