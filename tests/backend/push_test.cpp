// Push registration, delivery by long polling, and the makers' authenticated send.
#include <gtest/gtest.h>

#include <future>

#include "tests/backend/backend_fixture.h"

namespace vz {
namespace {

using nlohmann::json;
using test::BackendFixture;

const std::string kAdmin = "admin-token-of-the-makers";

struct Push : BackendFixture {
  void SetUp() override {
    VZ_SKIP_WITHOUT(database);
    auto o = Options();
    o.adminToken = kAdmin;
    Start(o);
  }
  json Register() { return Json(Post("/v1/push/register", json::object())); }
  httplib::Result Send(const json& body, const std::string& token = kAdmin) { return Post("/v1/admin/push", body, token); }
  // Asks for the messages behind the given cursor. With the default wait of 0 the request is not
  // held open for new ones.
  json Poll(const std::string& token, std::int64_t after, int wait = 0) {
    auto r = Get("/v1/push/messages?after=" + std::to_string(after) + "&wait=" + std::to_string(wait), token);
    EXPECT_EQ(r->status, 200) << r->body;
    return Json(r);
  }
};

TEST_P(Push, AnInstallationGetsTheMessagesSentAfterItRegistered) {
  ASSERT_EQ(Send({{"from", "makers"}, {"title", "Before"}, {"body", "old"}})->status, 201);
  json reg = Register();
  std::string token = reg["token"];
  EXPECT_EQ(token.size(), 64u);
  // Registration hands out a cursor that already lies past the earlier message, so the first poll
  // is empty and returns the same cursor.
  json empty = Poll(token, reg["next"]);
  EXPECT_TRUE(empty["messages"].empty());
  EXPECT_EQ(empty["next"], reg["next"]);

  ASSERT_EQ(Send({{"from", "VoskoZarn"}, {"title", "New video"}, {"body", "Go watch it"}})->status, 201);
  json got = Poll(token, reg["next"]);
  ASSERT_EQ(got["messages"].size(), 1u);
  EXPECT_EQ(got["messages"][0]["from"], "VoskoZarn");
  EXPECT_EQ(got["messages"][0]["title"], "New video");
  EXPECT_EQ(got["messages"][0]["body"], "Go watch it");
  EXPECT_EQ(got["messages"][0]["sentAt"], now.load());
  EXPECT_TRUE(Poll(token, got["next"])["messages"].empty());
  // The message sent before registration is still stored; only the cursor kept it out of the
  // earlier polls.
  EXPECT_EQ(Poll(token, 0)["messages"].size(), 2u);  // a cursor of 0 asks for everything
  EXPECT_EQ(Poll(token, 1000)["next"], got["next"]);  // a cursor from the future comes back
}

TEST_P(Push, AWaitingPollAnswersWhenAMessageIsSent) {
  json reg = Register();
  // Polls from a second thread with its own client, leaving the fixture's client free to send. The
  // token and cursor are copied into the lambda.
  auto waiting = std::async(std::launch::async, [&, token = reg["token"].get<std::string>(), after = reg["next"].get<std::int64_t>()] {
    httplib::Client c("127.0.0.1", server->port());
    // Longer than the 25 seconds the poll may be held, so the client does not give up before the
    // server answers.
    c.set_read_timeout(60);
    return c.Get(("/v1/push/messages?wait=25&after=" + std::to_string(after)).c_str(), Auth(token));
  });
  ASSERT_EQ(Send({{"from", "makers"}, {"title", "Now"}})->status, 201);
  auto r = waiting.get();  // whether it was already waiting or not, it has the message
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  ASSERT_EQ(Json(r)["messages"].size(), 1u);
  EXPECT_EQ(Json(r)["messages"][0]["title"], "Now");
  // A message sent without a body is delivered with an empty one.
  EXPECT_EQ(Json(r)["messages"][0]["body"], "");
}

TEST_P(Push, PollsAndSendsWithoutTheirTokenAreRefused) {
  json reg = Register();
  EXPECT_EQ(Get("/v1/push/messages")->status, 401);
  EXPECT_EQ(Get("/v1/push/messages", std::string(64, 'a'))->status, 401);
  // One second more than the wait of 25 that the test above uses successfully.
  EXPECT_EQ(Get("/v1/push/messages?wait=26", reg["token"])->status, 400);
  const json message{{"from", "x"}, {"title", "t"}};
  EXPECT_EQ(http->Post("/v1/admin/push", message.dump(), "application/json")->status, 401);
  // A token one character too long is refused, and so is a genuine registration token: being able
  // to poll gives no right to send.
  EXPECT_EQ(Send(message, kAdmin + "x")->status, 401);
  EXPECT_EQ(Send(message, reg["token"])->status, 401);
  struct Case {
    json body;
    int status;
  };
  // The sender and the title are required, while the body may be left out but not run to 4001
  // characters.
  const Case invalid[] = {
      {{{"title", "t"}}, 400},
      {{{"from", "x"}}, 400},
      {{{"from", std::string(101, 'f')}, {"title", "t"}}, 400},
      {{{"from", "x"}, {"title", "t"}, {"body", std::string(4001, 'b')}}, 400},
  };
  for (const Case& c : invalid) EXPECT_EQ(Send(c.body)->status, c.status) << c.body.dump().substr(0, 60);
  EXPECT_TRUE(Poll(reg["token"], 0)["messages"].empty());  // nothing refused was stored
}

TEST_P(Push, WithoutAnAdminTokenTheAdminRequestsAreDisabled) {
  // Replaces the server from SetUp, which has the admin token set.
  server.reset();
  Start();  // no admin token in the options
  // An empty token must not count as equal to the unset admin token. The answer is 403 rather than
  // 401, since no token would be accepted.
  auto r = Send({{"from", "x"}, {"title", "t"}}, "");
  EXPECT_EQ(r->status, 403);
  EXPECT_EQ(Send({{"from", "x"}, {"title", "t"}})->status, 403);
}

INSTANTIATE_TEST_SUITE_P(Databases, Push, ::testing::Values("sqlite", "postgres"), test::DatabaseName);

}  // namespace
}  // namespace vz
