/*
 * Checks web requests end to end against real servers on the local machine. A test builds a
 * request, Fetch sends it and pumps the client until it is done, and the test then reads its
 * status, error, body and headers. Answers are published only by a pump, whatever the transfer has
 * done by then. Handlers that must stall block in Hold, and WaitUntilHeld tells the test that the
 * request has arrived. The last tests await requests from routines, where the frames of a
 * TestEngine do the pumping.
 */
#include "platform/net/web_request.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "tests/platform/net/local_server.h"
#include "tests/platform/net/net_fixture.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

using test::NetFixture;

// A stream that never ends, for checks that the client stops reading by itself.
bool Endless(httplib::DataSink& sink) {
  static const std::string chunk(4096, 'x');
  // Runs until the client hangs up, when the sink stops being writable or a write fails; false
  // then ends the response.
  while (sink.is_writable())
    if (!sink.write(chunk.data(), chunk.size())) return false;
  return false;
}

struct WebRequestTest : NetFixture {
  void SetUp() override {
    auto& s = local.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Thing", "yes");
      res.set_content("hello", "text/plain");
    });
    // Sends the body back and copies headers of the request into the answer, so a test can see
    // what really reached the server.
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Got-Type", req.get_header_value("Content-Type"));
      res.set_header("X-Got-Custom", req.get_header_value("X-Custom"));
      res.set_header("X-Custom-Count", std::to_string(req.get_header_value_count("X-Custom")));
      res.set_header("X-Injected", req.get_header_value("X-Injected"));
      res.set_content(req.body, "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // Counts down one redirect at a time: /redirect/2 leads to /redirect/1 and then to
    // /redirect/0, which answers. The number is therefore how many redirects the client must
    // follow.
    s.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      int left = std::stoi(req.matches[1]);
      if (left == 0) return res.set_content("arrived", "text/plain");
      res.set_redirect("/redirect/" + std::to_string(left - 1));
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
    // The body has exactly the size asked for, and its length is declared in the headers, so a
    // client can know it before reading.
    s.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    });
    // The same size without a declared length: a client learns it only by counting what arrives.
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      std::size_t n = std::stoul(req.matches[1]);
      res.set_chunked_content_provider("application/octet-stream", [n](std::size_t, httplib::DataSink& sink) {
        std::string body(n, 'x');
        sink.write(body.data(), body.size());
        sink.done();
        return true;
      });
    });
    s.Get("/endless-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](std::size_t, httplib::DataSink& sink) { return Endless(sink); });
    });
    s.Get("/endless-with-length", [](const httplib::Request&, httplib::Response& res) {
      // Declares 2^40 bytes, far over the limit the test sets, and would go on sending if the
      // client kept reading.
      res.set_content_provider(std::size_t{1} << 40, "application/octet-stream",
                               [](std::size_t, std::size_t, httplib::DataSink& sink) { return Endless(sink); });
    });
    s.Get("/short", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
        sink.write("only ten b", 10);
        return false;  // the server drops the connection with 990 bytes still owed
      });
    });
    // Held until the test releases it or the server is destroyed, whose destructor releases it
    // too, so a stalled request does not keep the test from ending.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      local.Hold();
      res.set_content("late", "text/plain");
    });
    // Started last, so that no request can arrive before its route exists.
    local.Start();
  }

  WebRequest Get(const std::string& path) { return WebRequest::Get(local.Url(path)); }
};

TEST_F(WebRequestTest, AnswersGiveBytesStatusAndHeadersAndErrorsNameTheirStatus) {
  struct Case {
    const char* path;
    long status;
    std::string error;
    std::string body;
  };
  // An HTTP error puts the status line into error but keeps the body that came with it, as
  // /missing shows.
  const Case cases[] = {
      {"/hello", 200, "", "hello"},
      {"/redirect/5", 200, "", "arrived"},  // five redirects are allowed
      {"/missing", 404, "HTTP/1.1 404 Not Found", "no such thing"},
      {"/broken", 500, "HTTP/1.1 500 Internal Server Error", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WebRequest r = Get(c.path);
    Fetch(r);
    EXPECT_EQ(r.status(), c.status);
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(r.bytes(), c.body);
  }
  WebRequest r = Get("/hello");
  Fetch(r);
  // Header names match in upper or lower case, and an absent header reads as empty.
  EXPECT_EQ(r.ResponseHeader("x-thing"), "yes");
  EXPECT_EQ(r.ResponseHeader("X-THING"), "yes");
  EXPECT_EQ(r.ResponseHeader("X-Absent"), "");
}

TEST_F(WebRequestTest, PostSendsItsBodyTypeAndHeadersAndNoLineBreakCanAddAHeader) {
  WebRequest r = WebRequest::Post(local.Url("/echo"), R"({"score":42})");
  // The value holds a line break followed by what would be a header of its own if it were sent as
  // written.
  r.SetHeader("X-Custom", "one\r\nX-Injected: two");
  Fetch(r);
  EXPECT_EQ(r.error(), "");
  EXPECT_EQ(r.bytes(), R"({"score":42})");
  // The test sets no type, so this is what Post sends by default.
  EXPECT_EQ(r.ResponseHeader("X-Got-Type"), "application/json");
  EXPECT_EQ(r.ResponseHeader("X-Custom-Count"), "1");
  // The handler copies back any X-Injected it received, so empty here means that none arrived.
  EXPECT_EQ(r.ResponseHeader("X-Injected"), "");
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreSpokenAndRedirectsAreBounded) {
  struct Case {
    const char* what;
    std::string url;
    std::string errorPart;
  };
  // The scheme rule is tried on the first address and again on the target of a redirect, since
  // either could leave HTTP. /redirect/6 goes one past the limit that /redirect/5 just meets.
  const Case cases[] = {
      {"a file address", "file:///etc/passwd", "file"},
      {"an ftp address", "ftp://127.0.0.1:1/x", "ftp"},
      {"a dict address", "dict://127.0.0.1:1/x", "dict"},
      {"a redirect to a file", local.Url("/to-file"), "file"},
      {"a redirect to ftp", local.Url("/to-ftp"), "ftp"},
      {"six redirects", local.Url("/redirect/6"), "Maximum (5) redirects"},
      {"a redirect loop", local.Url("/loop"), "Maximum (5) redirects"},
      {"no address at all", "not a url", "URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WebRequest r = WebRequest::Get(c.url);
    Fetch(r);
    // Only a telling part of the message is looked for; the whole text is printed if it is absent.
    EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << r.error();
    // A failed request leaves no body behind, including any that came with a redirect.
    EXPECT_EQ(r.bytes(), "");
  }
}

TEST_F(WebRequestTest, TheBodyLimitFailsTheRequestAsSoonAsItIsPassed) {
  // Only the body limit is named here; the other limits keep their default values.
  client.SetLimits({.maxBodyBytes = 1000});
  const std::string tooLarge = "Response body is larger than the limit of 1000 bytes";
  struct Case {
    const char* path;
    std::string error;
    std::size_t bytes;
  };
  // 1000 bytes pass and 1001 fail, whether the length was declared or only counted. A request over
  // the limit gives no bytes at all, not the first 1000.
  const Case cases[] = {
      {"/sized/1000", "", 1000},
      {"/sized/1001", tooLarge, 0},
      {"/chunked/1000", "", 1000},
      {"/chunked/1001", tooLarge, 0},
      // These would run until the total time-out if the limit waited for the end.
      {"/endless-chunked", tooLarge, 0},
      {"/endless-with-length", tooLarge, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WebRequest r = Get(c.path);
    Fetch(r);
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(r.bytes().size(), c.bytes);
  }
}

TEST_F(WebRequestTest, ARequestOfItsOwnLimitsOverridesTheClients) {
  WebRequest r = Get("/sized/2000");
  r.SetLimits({.maxBodyBytes = 10});
  Fetch(r);
  EXPECT_EQ(r.error(), "Response body is larger than the limit of 10 bytes");
}

TEST_F(WebRequestTest, ServersThatCloseEarlyStallOrAreNotThereFail) {
  WebRequest shortAnswer = Get("/short");
  // A body cut short is an error, not a shorter answer: 10 of the 1000 declared bytes arrive.
  Fetch(shortAnswer);
  EXPECT_NE(shortAnswer.error().find("990 bytes remaining"), std::string::npos) << shortAnswer.error();

  WebRequest stalled = Get("/stall");
  // Kept short because the fetch waits it out in real time.
  stalled.SetLimits({.totalTimeoutSeconds = 0.2});
  Fetch(stalled);
  EXPECT_NE(stalled.error().find("timed out"), std::string::npos) << stalled.error();

  std::string closedUrl;
  {
    // The server lives only inside this block. Once it is destroyed nothing listens on its port,
    // so the address is valid but the connection is refused.
    test::LocalServer<> gone;
    gone.Start();
    closedUrl = gone.Url("/");
  }
  WebRequest refused = WebRequest::Get(closedUrl);
  Fetch(refused);
  EXPECT_NE(refused.error().find("Couldn't connect"), std::string::npos) << refused.error();
  // Status 0 means that no HTTP answer was received.
  EXPECT_EQ(refused.status(), 0);
}

// A key and a certificate that no authority signed.
struct SelfSigned {
  // Both objects belong to this struct, whose destructor frees them.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  SelfSigned() {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for one hour, so that the dates give the client no reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the certificate is signed below with its own key,
    // which is what makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

TEST_F(WebRequestTest, TlsIsVerifiedAgainstTheSystemsAuthorities) {
  // Declared before the server, so that it is destroyed after it.
  SelfSigned credentials;
  test::LocalServer<httplib::SSLServer> tls(credentials.cert, credentials.key);
  tls.server().Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("s", "text/plain"); });
  tls.Start();
  WebRequest r = WebRequest::Get(tls.Url("/secret", "https"));
  Fetch(r);
  EXPECT_NE(r.error().find("certificate"), std::string::npos) << r.error();
  // The handler would have sent "s"; an empty body shows that nothing was taken from a server that
  // failed the check.
  EXPECT_EQ(r.bytes(), "");
}

TEST_F(WebRequestTest, ProxyVariablesAreFollowed) {
  test::LocalServer<> proxy;
  // A client that uses a proxy puts the whole address into its request line. The pattern therefore
  // accepts any path, and req.path holds the full URL.
  proxy.server().Get(".*", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("proxied " + req.path, "text/plain");
  });
  proxy.Start();
  // The variable holds for the whole process. It is removed right after the fetch, or later tests
  // would be sent to a proxy that has gone.
  setenv("http_proxy", proxy.Url("").c_str(), 1);
  // Names under .invalid are reserved and do not resolve, so this answer can only have come
  // through the proxy.
  WebRequest r = WebRequest::Get("http://voskozarn.invalid/news");
  Fetch(r);
  unsetenv("http_proxy");
  EXPECT_EQ(r.error(), "");
  EXPECT_EQ(r.bytes(), "proxied http://voskozarn.invalid/news");
}

TEST_F(WebRequestTest, WithTheNetworkOffEveryRequestFailsAtOnceAndThoseOnTheirWayAtTheNextPump) {
  WebRequest onItsWay = Get("/stall");
  onItsWay.Send();
  // Makes sure that the request is really on its way; otherwise the network could go off before it
  // reached the server.
  local.WaitUntilHeld();
  client.SetNetworkEnabled(false);
  // Returns although the handler is still held, because turning the network off ends the request.
  client.Pump(true);
  EXPECT_TRUE(onItsWay.done());
  EXPECT_EQ(onItsWay.error(), WebClient::kNetworkOffError);

  WebRequest offline = Get("/hello");
  offline.Send();
  // Send itself fails the request here, so no pump is needed, unlike for the one already on its
  // way.
  EXPECT_TRUE(offline.done());
  EXPECT_EQ(offline.error(), WebClient::kNetworkOffError);
  EXPECT_EQ(offline.status(), 0);

  client.SetNetworkEnabled(true);
  WebRequest online = Get("/hello");
  Fetch(online);
  EXPECT_EQ(online.error(), "");
  EXPECT_EQ(online.bytes(), "hello");
}

TEST(WebRequestWithoutClientTest, ARequestFailsAtOnce) {
  WebRequest r = WebRequest::Get("http://127.0.0.1:9/hello");
  // This test has no fixture and so no installed client. Send fails the request on the spot
  // instead of leaving it pending for a pump that would never come.
  r.Send();
  EXPECT_TRUE(r.done());
  EXPECT_FALSE(r.error().empty());
}

TEST_F(WebRequestTest, AnAnswerIsPublishedOnlyByAPump) {
  WebRequest r = Get("/stall");
  r.Send();
  local.WaitUntilHeld();
  local.Release();
  EXPECT_FALSE(r.done());  // whatever the worker has by now stays unseen until the pump
  EXPECT_EQ(client.pending(), 1);
  // The argument makes the pump wait for the answer, which may still be travelling after Release.
  client.Pump(true);
  EXPECT_TRUE(r.done());
  EXPECT_EQ(r.bytes(), "late");
  EXPECT_EQ(client.pending(), 0);
}

TEST_F(WebRequestTest, DestroyingAPendingRequestCancelsItSoNoPumpWaitsForIt) {
  {
    WebRequest abandoned = Get("/stall");
    abandoned.SetLimits({.totalTimeoutSeconds = 3600});
    abandoned.Send();
    local.WaitUntilHeld();
  }
  // Leaving the block destroyed the request, which took it off the count although its handler is
  // still held on the server.
  EXPECT_EQ(client.pending(), 0);
  WebRequest next = Get("/hello");
  Fetch(next);  // waits for next alone; the abandoned request would hold it for an hour
  EXPECT_EQ(next.bytes(), "hello");
}

TEST_F(WebRequestTest, LongLivedRequestsAreNotAwaitedByWaitingPumps) {
  WebRequest poll = Get("/stall");
  // A waiting pump passes over long-lived requests. Without this the Fetch below would also wait
  // for /stall, which nothing releases before the test ends; the request still counts as pending.
  poll.SetLongLived(true);
  poll.Send();
  local.WaitUntilHeld();
  WebRequest quick = Get("/hello");
  Fetch(quick);
  EXPECT_EQ(quick.bytes(), "hello");
  EXPECT_FALSE(poll.done());
  EXPECT_EQ(client.pending(), 1);
}

// Awaits a request that the test owns, so that the request outlives the routine.
class Awaiter : public Behaviour {
 public:
  // Empty until the routine resumes, so a test can tell "no answer yet" from a failed request.
  std::optional<bool> succeeded;
  // Position of whichever finished first among the arguments of WaitForFirst: 1 is the time-out,
  // given second.
  std::optional<std::size_t> first;
  Routine Await(WebRequest& request) { succeeded = co_await request; }
  Routine AwaitAtMostHalfASecond(WebRequest& request) {
    first = co_await WaitForFirst(request, WaitForSecondsRealtime{0.5});
  }
};

struct AwaitedRequestTest : WebRequestTest {
  test::TestEngine t;  // deterministic: a request sent in one frame is answered by the next pump
  Awaiter* awaiter = nullptr;
  void SetUp() override {
    // The base fixture starts the server first. The pump is then tied to the engine's frames, so
    // these tests call Frame where the others call Fetch.
    WebRequestTest::SetUp();
    PumpWebClientEachFrame(t.engine(), client);
    t.Load([&](Scene& s) { awaiter = &s.CreateObject("awaiter").AddComponent<Awaiter>(); });
  }
};

TEST_F(AwaitedRequestTest, ARoutineAwaitingARequestSendsItAndGetsWhetherItSucceeded) {
  struct Case {
    const char* path;
    bool succeeded;
    const char* body;
  };
  for (const Case& c : {Case{"/hello", true, "hello"}, Case{"/missing", false, "no such thing"}}) {
    SCOPED_TRACE(c.path);
    WebRequest request = Get(c.path);
    // Clears the result of the case before, which would otherwise fail the check after the first
    // frame.
    awaiter->succeeded.reset();
    awaiter->StartCoroutine(awaiter->Await(request));
    EXPECT_EQ(client.pending(), 1) << "the co_await sent it";
    t.Frame();  // the frame's end publishes the answer
    EXPECT_FALSE(awaiter->succeeded.has_value());
    t.Frame();  // the routine phase after it resumes the routine
    EXPECT_EQ(awaiter->succeeded, c.succeeded);
    EXPECT_EQ(request.bytes(), c.body);
  }
}

TEST_F(AwaitedRequestTest, ARoutineThatEndsBeforeTheAnswerCancelsTheRequestItAwaited) {
  WebRequest stalled = Get("/stall");
  stalled.SetLimits({.totalTimeoutSeconds = 3600});
  int id = awaiter->StartCoroutine(awaiter->Await(stalled));
  // The request must have reached the server, so that stopping the routine cancels a transfer that
  // is under way.
  local.WaitUntilHeld();
  EXPECT_EQ(client.pending(), 1);
  // Ending the routine ends its await, which cancels the request at once: done and the error are
  // set without a pump.
  awaiter->StopCoroutine(id);
  EXPECT_EQ(client.pending(), 0) << "no pump waits for it any more";
  EXPECT_TRUE(stalled.done());
  EXPECT_EQ(stalled.error(), "Cancelled");
  // Another frame shows that the stopped routine is not resumed by the cancelled request.
  t.Frame();
  EXPECT_FALSE(awaiter->succeeded.has_value());
}

TEST_F(AwaitedRequestTest, ATimeOutThatComesFirstCancelsTheRequest) {
  WebRequest stalled = Get("/stall");
  stalled.SetLongLived(true);  // no deterministic pump waits for it
  awaiter->StartCoroutine(awaiter->AwaitAtMostHalfASecond(stalled));
  local.WaitUntilHeld();
  // 0.4 seconds fall short of the time-out of 0.5, and the 0.2 that follow take the total past it.
  t.Run(0.4);
  EXPECT_FALSE(awaiter->first.has_value());
  t.Run(0.2);
  EXPECT_EQ(awaiter->first, 1u) << "the time ran out first";
  EXPECT_EQ(stalled.error(), "Cancelled");
  EXPECT_EQ(client.pending(), 0);
}

}  // namespace
}  // namespace vz
