/*
 * Hooks two log-writing handlers to the push-messaging client and takes them off again on
 * destruction. The ids returned at the start are what removal needs, so they are kept until then;
 * with no client both steps do nothing.
 */
#include "online/firebase_notification_handler.h"

#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/services/push_messaging.h"

namespace vz {

void FirebaseNotificationHandler::Start() {
  PushMessaging* push = Service<PushMessaging>::Get();
  if (!push) return;
  // The handlers check this Ref, so a call after the component is gone does nothing.
  Ref<FirebaseNotificationHandler> self = this;
  tokenHandler_ = push->AddTokenReceivedHandler([self](const std::string& token) {
    if (self) self->OnTokenReceived(token);
  });
  messageHandler_ = push->AddMessageReceivedHandler([self](const PushMessage& message) {
    if (self) self->OnMessageReceived(message);
  });
}

void FirebaseNotificationHandler::OnDestroy() {
  PushMessaging* push = Service<PushMessaging>::Get();
  if (!push) return;
  // An id of 0 means nothing was subscribed.
  if (tokenHandler_) push->RemoveTokenReceivedHandler(tokenHandler_);
  if (messageHandler_) push->RemoveMessageReceivedHandler(messageHandler_);
}

// The token is a credential of this installation: the line only says that it came.
void FirebaseNotificationHandler::OnTokenReceived(const std::string&) {
  Log::Info("Received Registration Token: (kept private)");
}

void FirebaseNotificationHandler::OnMessageReceived(const PushMessage& message) {
  Log::Info("Received a new message from: " + message.from);
}

}  // namespace vz
