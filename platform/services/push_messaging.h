#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/event.h"

namespace vz {

// A push message of the makers, as it reached the running app.
struct PushMessage {
  std::string from;  // the sender's identifier
  std::string title;
  std::string body;
};

// The push-messaging client: this installation's registration token and the messages sent to
// it, raised as two events on the main thread. Installed by the app as Service<PushMessaging>.
class PushMessaging {
 public:
  virtual ~PushMessaging() = default;

  // Raised when the client has the installation's token: at registration, or at start with the
  // token kept from before. A handler added once the token is known hears it when added.
  int AddTokenReceivedHandler(const std::function<void(const std::string& token)>& handler) {
    int id = tokenReceived_.AddListener(handler);
    if (!token_.empty()) handler(token_);
    return id;
  }
  void RemoveTokenReceivedHandler(int id) { tokenReceived_.RemoveListener(id); }

  int AddMessageReceivedHandler(std::function<void(const PushMessage& message)> handler) {
    return messageReceived_.AddListener(std::move(handler));
  }
  void RemoveMessageReceivedHandler(int id) { messageReceived_.RemoveListener(id); }

 protected:
  void RaiseToken(const std::string& token) {
    token_ = token;
    tokenReceived_.Invoke(token);
  }
  void RaiseMessage(const PushMessage& message) { messageReceived_.Invoke(message); }

 private:
  std::string token_;
  Event<const std::string&> tokenReceived_;
  Event<const PushMessage&> messageReceived_;
};

}  // namespace vz
