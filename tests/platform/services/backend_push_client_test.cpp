/*
 * Checks that a push client registers with a backend, keeps its token in a file and hands on each
 * later message once, across restarts too. The fixture ties the web client and the client's
 * routines to the engine's frames, so the client advances only while FramesUntil runs them. Send
 * goes around all that with a blocking HTTP request of its own, as the sender of a message would.
 * Clients of one test share the registration file, which is what makes the second one a restart.
 */
#include "platform/services/backend_push_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/web_frame_pump.h"
#include "platform/system/desktop_notifier.h"
#include "platform/system/toast_service.h"
#include "tests/platform/services/local_backend.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Given to the backend at its start and sent again by Send as the bearer token; the two must match
// for a message to be accepted.
constexpr const char* kAdminToken = "an admin token of the makers";

class PushClient : public ::testing::Test {
 protected:
  test::TestEngine t;
  test::LocalBackend backend{kAdminToken};
  test::Installed<ToastService> toasts;
  test::Installed<DesktopNotifier> desktop{false};  // no desktop: messages come as toasts
  std::filesystem::path file = backend.dir.path / "push-registration.json";

  PushClient() { PumpWebClientEachFrame(t.engine(), backend.web); }

  // A client that keeps what it hears.
  struct Listening {
    BackendPushClient client;
    std::vector<std::string> tokens;
    std::vector<PushMessage> messages;
    // Both handlers hold `this`, so a Listening has to stay where it was built. They are added
    // before Start, so a token read from the file is heard as well.
    Listening(const std::string& base, const std::filesystem::path& file, Engine& engine) : client(base, file) {
      client.routines().StepEachFrame(engine);
      client.AddTokenReceivedHandler([this](const std::string& token) { tokens.push_back(token); });
      client.AddMessageReceivedHandler([this](const PushMessage& m) { messages.push_back(m); });
    }
  };

  // The makers send a message, as `voskozarn-backend push` or their admin request does.
  void Send(const std::string& title, const std::string& body) {
    httplib::Client http(backend.base);
    auto r = http.Post("/v1/admin/push", {{"Authorization", std::string("Bearer ") + kAdminToken}},
                       nlohmann::json{{"from", "the makers"}, {"title", title}, {"body", body}}.dump(),
                       "application/json");
    // ASSERT leaves only Send, not the test that called it, and it needs a function returning
    // void.
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
  }

  // Runs frames until the condition holds. A long poll's answer comes in real time, not with a
  // frame, so frames go on (each `seconds` of simulated time) until it has come.
  bool FramesUntil(const std::function<bool()>& condition, double seconds = 0) {
    // Bounded by a count of frames, not by time. The yield lets the server's and the web client's
    // threads run between frames. With `seconds` at 0 the simulated clock stands still, so a wait
    // for a timed pause has to pass a real frame length.
    for (long i = 0; i < 5'000'000; ++i) {
      if (condition()) return true;
      t.Frame(seconds);
      std::this_thread::yield();
    }
    return condition();
  }
};

TEST_F(PushClient, RegistersOnceKeepsItsTokenPrivatelyAndHearsWhatIsSentAfter) {
  // Sent before there is a registration, so that the count of exactly one message below also
  // proves that older ones are not delivered.
  Send("Before", "sent before this installation registered");
  Listening first(backend.base, file, t.engine());
  first.client.Start();
  ASSERT_TRUE(FramesUntil([&] { return !first.tokens.empty(); }));
  ASSERT_EQ(first.tokens.size(), 1u);
  EXPECT_EQ(first.tokens[0].size(), 64u);
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  Send("New sounds", "Ten new catchphrases are in");
  ASSERT_TRUE(FramesUntil([&] { return !first.messages.empty(); }));
  ASSERT_EQ(first.messages.size(), 1u) << "only what was sent after registering";
  EXPECT_EQ(first.messages[0].from, "the makers");
  EXPECT_EQ(first.messages[0].title, "New sounds");
  // The toast joins title and body with a colon and a space.
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"New sounds: Ten new catchphrases are in"});
  EXPECT_EQ(toasts->currentDuration(), ToastDuration::Long);

  // Later, a handler that comes after the token hears it when it is added.
  std::string late;
  first.client.AddTokenReceivedHandler([&](const std::string& token) { late = token; });
  // No frame runs after the handler is added, so it must have been called from within
  // AddTokenReceivedHandler.
  EXPECT_EQ(late, first.tokens[0]);
}

TEST_F(PushClient, ARestartKeepsTheTokenAndDeliversNothingTwice) {
  std::string token;
  {
    Listening first(backend.base, file, t.engine());
    first.client.Start();
    ASSERT_TRUE(FramesUntil([&] { return !first.tokens.empty(); }));
    token = first.tokens[0];
    Send("One", "");
    // The message has to be heard before the first client goes out of scope; otherwise the second
    // would rightly receive it.
    ASSERT_TRUE(FramesUntil([&] { return !first.messages.empty(); }));
  }
  Listening again(backend.base, file, t.engine());
  again.client.Start();
  // Checked without a single frame, so the token can only have come from the file.
  EXPECT_EQ(again.tokens, std::vector<std::string>{token}) << "the kept token, at once";
  Send("Two", "");
  ASSERT_TRUE(FramesUntil([&] { return !again.messages.empty(); }));
  ASSERT_EQ(again.messages.size(), 1u);
  EXPECT_EQ(again.messages[0].title, "Two");
}

TEST_F(PushClient, ATokenTheBackendDoesNotKnowRegistersAnewAfterAPause) {
  // Shaped like a kept registration, with a token of the right length that this backend never gave
  // out. The client takes it at its word and announces it in Start, before the backend has refused
  // it.
  std::ofstream(file) << nlohmann::json{{"token", std::string(64, 'a')}, {"next", 0}}.dump();
  Listening client(backend.base, file, t.engine());
  client.client.Start();
  ASSERT_EQ(client.tokens.size(), 1u);
  // Frames of a sixtieth of a second make simulated time pass; with the default of 0 the pause
  // before the new registration would never end.
  ASSERT_TRUE(FramesUntil([&] { return client.tokens.size() == 2; }, 1.0 / 60));
  EXPECT_NE(client.tokens[1], client.tokens[0]);
  // Sent only once the second token is there, so it falls after the new registration and must be
  // delivered.
  Send("Welcome back", "");
  ASSERT_TRUE(FramesUntil([&] { return !client.messages.empty(); }));
  EXPECT_EQ(client.messages[0].title, "Welcome back");
}

}  // namespace
}  // namespace vz
