#include "platform/net/web_frame_pump.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/net/web_request.h"
#include "tests/platform/net/net_fixture.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Fetches one address in a routine, as the app's components do, and notes the frames.
class Fetcher : public Behaviour {
 public:
  std::string url;
  long sentFrame = -1, answerFrame = -1;
  std::string body, error;

  void Start() override { StartCoroutine(Fetch()); }

  Routine Fetch() {
    WebRequest request = WebRequest::Get(url);
    request.Send();
    sentFrame = Time::FrameCount();
    co_await WaitUntil{[&] { return request.done(); }};
    answerFrame = Time::FrameCount();
    body = request.bytes();
    error = request.error();
  }
};

struct WebFramePumpTest : test::NetFixture {
  test::TestEngine t;  // deterministic, on the manual clock
  Fetcher* fetcher = nullptr;

  void SetUp() override {
    local.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      local.Hold();
      res.set_content("slow answer", "text/plain");
    });
    local.Start();
    PumpWebClientEachFrame(t.engine(), client);
  }

  void StartFetcher(const std::string& path) {
    t.Load([&](Scene& s) {
      fetcher = &s.CreateObject("fetcher").AddComponent<Fetcher>();
      fetcher->url = local.Url(path);
    });
  }
};

TEST_F(WebFramePumpTest, ADeterministicRunAnswersARequestInTheNextFrameHoweverSlowTheServer) {
  StartFetcher("/slow");
  // The server answers only once the request has waited there; meanwhile the frame that sent it
  // is kept from ending, in real time, while simulated time stands still.
  std::thread releaser([this] {
    local.WaitUntilHeld();
    local.Release();
  });
  t.Frame();  // Start sends the request
  releaser.join();
  ASSERT_GE(fetcher->sentFrame, 0);
  EXPECT_EQ(fetcher->answerFrame, -1);
  t.Frame();
  EXPECT_EQ(fetcher->answerFrame, fetcher->sentFrame + 1);
  EXPECT_EQ(fetcher->body, "slow answer");
  EXPECT_EQ(fetcher->error, "");
}

TEST_F(WebFramePumpTest, WithTheNetworkOffTheRoutineGetsTheFixedErrorInTheNextFrame) {
  client.SetNetworkEnabled(false);
  StartFetcher("/slow");
  t.Frame();
  t.Frame();
  EXPECT_EQ(fetcher->answerFrame, fetcher->sentFrame + 1);
  EXPECT_EQ(fetcher->error, WebClient::kNetworkOffError);
}

TEST_F(WebFramePumpTest, ARoutineEndedWithItsSceneCancelsItsRequest) {
  client.SetLimits({.totalTimeoutSeconds = 3600});
  StartFetcher("/slow");
  std::thread waiter([this] { local.WaitUntilHeld(); });
  t.engine().SetDeterministic(false);  // the frame that sends must not wait for the stalled server
  t.Frame();
  waiter.join();
  EXPECT_EQ(client.pending(), 1);
  t.Load([](Scene&) {}, "Elsewhere");  // the fetcher's scene ends, and its routine with it
  EXPECT_EQ(client.pending(), 0);
  t.engine().SetDeterministic(true);
  t.Frame();  // would wait an hour for the stalled server had the request stayed on its way
  EXPECT_EQ(client.pending(), 0);
}

}  // namespace
}  // namespace vz
