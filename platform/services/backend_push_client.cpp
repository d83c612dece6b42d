/*
 * Keeps one installation registered for push messages and polls for them in an endless routine.
 * Run takes the stored token or registers, then asks for messages after next_, delivers them and
 * stores the new position. token_ and next_ belong together and are replaced together at
 * registration, since the position is counted for that token. Start launches the loop, which
 * advances only while the owner steps routines().
 */
#include "platform/services/backend_push_client.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/net/web_request.h"
#include "platform/storage/atomic_file.h"
#include "platform/system/desktop_notifier.h"
#include "platform/system/toast_service.h"

namespace vz {
namespace {

using nlohmann::json;

// The pauses after failed rounds are 5, 10, 20, 40 and then 60 seconds; one answered poll brings
// them back to 5.
constexpr double kFirstRetrySeconds = 5;
constexpr double kLastRetrySeconds = 60;

// Accepts exactly 64 lowercase hex digits, so a token from the file or the network can go into a
// header as it stands.
bool HexToken(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string Text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

BackendPushClient::BackendPushClient(std::string base, std::filesystem::path registrationFile)
    : base_(std::move(base)), registrationFile_(std::move(registrationFile)) {}

void BackendPushClient::Start() { routines_.Start(Run()); }

bool BackendPushClient::LoadRegistration() {
  auto bytes = ReadWholeFile(registrationFile_, 4096, Links::Refuse);
  if (!bytes) return false;
  json j = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  // The object test comes first because operator[] with a key throws on an array or a text. Both
  // members are set only after every check, so a refused file changes nothing.
  if (!j.is_object() || !HexToken(Text(j, "token")) || !j["next"].is_number_integer()) return false;
  token_ = Text(j, "token");
  next_ = j["next"].get<std::int64_t>();
  return true;
}

void BackendPushClient::SaveRegistration() {
  std::string text = json{{"token", token_}, {"next", next_}}.dump();
  std::error_code error;
  // A failed write is only logged: the registration still serves this run, but the next start will
  // not find this state.
  if (!WritePrivateFileAtomically(registrationFile_,
                                  std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &error))
    Log::Error("The push registration cannot be kept in " + registrationFile_.string() + " (" + error.message() + ")");
}

RoutineOf<bool> BackendPushClient::Register() {
  WebRequest request = WebRequest::Post(base_ + "/v1/push/register", "{}");
  if (!co_await request) co_return false;
  json j = json::parse(request.bytes(), nullptr, false);
  if (!j.is_object() || !HexToken(Text(j, "token")) || !j["next"].is_number_integer()) co_return false;
  token_ = Text(j, "token");
  next_ = j["next"].get<std::int64_t>();
  SaveRegistration();
  co_return true;
}

// The handlers get the message whatever is shown. The toast is used when there is no desktop
// notifier or when it reports that it showed nothing.
void BackendPushClient::Deliver(const PushMessage& message) {
  RaiseMessage(message);
  DesktopNotifier* desktop = Service<DesktopNotifier>::Get();
  if (desktop && desktop->Show(message.title, message.body)) return;
  if (ToastService* toasts = Service<ToastService>::Get())
    toasts->Show(message.body.empty() ? message.title : message.title + ": " + message.body, ToastDuration::Long);
}

Routine BackendPushClient::Run() {
  double pause = kFirstRetrySeconds;
  bool known = LoadRegistration();
  if (known) RaiseToken(token_);
  for (;;) {
    if (!known) {
      // After a success the first poll follows in the same round; after a failure the round ends
      // in the pause below.
      known = co_await Register();
      if (known) RaiseToken(token_);
    }
    bool answered = false;
    if (known) {
      WebRequest poll = WebRequest::Get(base_ + "/v1/push/messages?after=" + std::to_string(next_) +
                                        "&wait=" + std::to_string(kPollSeconds));
      poll.SetHeader("Authorization", "Bearer " + token_);
      poll.SetLongLived(true);
      WebLimits limits;
      // The server may hold the poll for 25 seconds, so the limit is 40; a limit at or below the
      // wait would cut off quiet polls.
      limits.totalTimeoutSeconds = kPollSeconds + 15;
      poll.SetLimits(limits);
      answered = co_await poll;
      if (poll.status() == 401) known = false;  // the backend forgot it: register anew
      json j = answered ? json::parse(poll.bytes(), nullptr, false) : json();
      if (j.is_object() && j["messages"].is_array() && j["next"].is_number_integer()) {
        for (const json& m : j["messages"])
          if (m.is_object()) Deliver({Text(m, "from"), Text(m, "title"), Text(m, "body")});
        // A poll that brought nothing new does not write the file. Saving after delivery means
        // that a run ending in between asks from the old position again and does not skip the
        // messages.
        if (j["next"].get<std::int64_t>() != next_) {
          next_ = j["next"].get<std::int64_t>();
          SaveRegistration();
        }
      } else {
        // An answer of the wrong shape counts as a failure, or the loop would ask again without
        // any pause.
        answered = false;
      }
    }
    if (answered) {
      pause = kFirstRetrySeconds;
      continue;
    }
    co_await WaitForSecondsRealtime{pause};
    pause = std::min(pause * 2, kLastRetrySeconds);
  }
}

}  // namespace vz
