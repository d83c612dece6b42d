/*
 * Raises push events through a scripted client while a handler component lives in a loaded scene,
 * then reads the log to see what the handler wrote. The token is raised before the scene loads, so
 * the handler must still get it when it starts. Loading another scene must end its listening, and
 * later events must leave the log empty.
 */
#include "online/firebase_notification_handler.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/services/push_messaging.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A push client whose events the test raises.
class ScriptedPush final : public PushMessaging {
 public:
  void Token(const std::string& token) { RaiseToken(token); }
  void Message(const PushMessage& message) { RaiseMessage(message); }
};

TEST(FirebaseNotificationHandler, LogsTokenAndMessagesWithoutTheTokenAndStopsListeningWithItsScene) {
  test::TestEngine t;
  test::Installed<PushMessaging, ScriptedPush> push;
  push->Token("0123456789abcdef-secret-token");  // known before the scene starts
  t.Load([](Scene& scene) { scene.CreateObject("handler").AddComponent<FirebaseNotificationHandler>(); });
  t.Frame();
  push->Message({"the makers", "New sounds", "Ten of them"});
  push->Message({"", "No sender", ""});
  const auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(lines[0].text.rfind("Received Registration Token: ", 0), 0u) << lines[0].text;
  EXPECT_EQ(lines[0].text.find("secret-token"), std::string::npos) << "the token stays out of the log";
  EXPECT_EQ(lines[1].text, "Received a new message from: the makers");
  EXPECT_EQ(lines[2].text, "Received a new message from: ");

  SceneManager::AddToBuild("Other", [](SceneLoadContext&) {});
  SceneManager::LoadScene("Other");
  t.Frame();
  // Clearing after the scene change leaves only the two late events to be judged by the emptiness
  // check.
  Log::Clear();
  push->Token("another");
  push->Message({"late", "", ""});
  EXPECT_TRUE(Log::Lines().empty()) << "the handler's scene has ended";
}

}  // namespace
}  // namespace vz
