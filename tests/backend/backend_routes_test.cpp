// The routes that serve files and values: the probe, sound downloads, content, remote values.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "tests/backend/backend_fixture.h"

namespace vz {
namespace {

using nlohmann::json;
using test::BackendFixture;

// Starts a backend with the default options before each test. Base() depends on the port, so it is
// valid only after that start.
struct BackendRoutes : BackendFixture {
  void SetUp() override { Start(); }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server->port()); }
};

TEST_P(BackendRoutes, TheProbeAnswersNoContentAndUnknownRoutesAReason) {
  auto probe = Get("/probe");
  EXPECT_EQ(probe->status, 204);
  EXPECT_EQ(probe->body, "");
  auto unknown = Get("/nothing/here");
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(Json(unknown)["error"], "not found");
}

TEST_P(BackendRoutes, ADownloadLinkGivesItsSoundAsAnMp3NamedByItsKey) {
  auto r = Get("/uc?export=download&id=1LzBEyLCwG7ti0nb7UNwaADCGrzidlcFe");
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "ID3 epic sound bytes");
  EXPECT_EQ(r->get_header_value("Content-Type"), "audio/mpeg");
  // The name is built from the key in the index, epic, and not from the id in the link.
  EXPECT_EQ(r->get_header_value("Content-Disposition"), "attachment; filename=\"voskozarn_epic.mp3\"");
  // A missing or different export value is a bad request, while an id that is not in the index is
  // not found. The third kind, ../sounds/epic, would lead to the real epic.mp3 if ids were joined
  // to the sounds folder as paths.
  const std::pair<const char*, int> refused[] = {
      {"/uc?export=download&id=unknown", 404},
      {"/uc?export=download&id=../sounds/epic", 404},
      {"/uc?export=view&id=1LzBEyLCwG7ti0nb7UNwaADCGrzidlcFe", 400},
      {"/uc?id=1LzBEyLCwG7ti0nb7UNwaADCGrzidlcFe", 400},
  };
  for (auto [path, status] : refused) EXPECT_EQ(Get(path)->status, status) << path;
}

TEST_P(BackendRoutes, ContentIsServedFromPublicOnlyAndNoPathLeavesIt) {
  auto r = Get("/content/memes/m1.jpg");
  ASSERT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "jpeg one");
  EXPECT_EQ(r->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_EQ(r->get_header_value("X-Content-Type-Options"), "nosniff");

  // Ways out of the public folder: plain, encoded, with an encoded slash or backslash, with a zero
  // byte, as an absolute path and through the symbolic link. %252e decodes once to %2e and becomes
  // a dot only if it is decoded twice. The rest ask for a hidden file, for real files beside
  // public and for folders, which must not be listed.
  const char* escapes[] = {
      "/content/../secret.txt",
      "/content/%2e%2e/secret.txt",
      "/content/%2E%2E%2Fsecret.txt",
      "/content/memes/../../secret.txt",
      "/content/memes/%2e%2e/%2e%2e/secret.txt",
      "/content/..%2fsecret.txt",
      "/content/%252e%252e/secret.txt",
      "/content/..%5csecret.txt",
      "/content/memes%00/../../secret.txt",
      "/content//etc/passwd",
      "/content/%2fetc%2fpasswd",
      "/content/link-out/secret.txt",
      "/content/.hidden",
      "/content/../remote-config.json",
      "/content/../sounds/epic.mp3",
      "/content/",
      "/content/memes",
  };
  for (const char* path : escapes) {
    SCOPED_TRACE(path);
    auto e = Get(path);
    ASSERT_TRUE(e);
    // Each one has to be refused as the client's mistake: a success, a redirect or a server error
    // all fail here.
    EXPECT_GE(e->status, 400);
    EXPECT_LT(e->status, 500);
    // SECRET is the text of the file outside, "root:" would come from /etc/passwd, and "memes"
    // from a folder listing or from remote-config.json. The last also means that an error may not
    // repeat the requested path.
    EXPECT_EQ(e->body.find("SECRET"), std::string::npos);
    EXPECT_EQ(e->body.find("root:"), std::string::npos);
    EXPECT_EQ(e->body.find("memes"), std::string::npos);
  }
}

TEST_P(BackendRoutes, RemoteValuesComeWithTheirAddressFilledInAndAnETag) {
  auto r = http->Get("/v1/remote-config", {{"X-Installation-Id", "install-news"}});
  ASSERT_EQ(r->status, 200);
  json values = Json(r);
  EXPECT_EQ(values["newsAndUpdates1"], "Title  two");
  EXPECT_EQ(values["newsAndUpdates3"], Base() + "/content/news/n.jpg");
  // The list in the file is served as one string, its entries joined by commas and {base} filled
  // in for each.
  EXPECT_EQ(values["memes"], Base() + "/content/memes/m1.jpg," + Base() + "/content/memes/m2.jpg");
  std::string etag = r->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());

  // Sending the tag back gives 304 without a body, and the tag is repeated so that the client can
  // go on using it.
  auto same = http->Get("/v1/remote-config", {{"X-Installation-Id", "install-news"}, {"If-None-Match", etag}});
  EXPECT_EQ(same->status, 304);
  EXPECT_EQ(same->body, "");
  EXPECT_EQ(same->get_header_value("ETag"), etag);

  // A hostile Host header cannot put anything into the values.
  auto odd = http->Get("/v1/remote-config", {{"X-Installation-Id", "install-odd"}, {"Host", "evil\"/><x"}});
  EXPECT_EQ(Json(odd)["newsAndUpdates3"], Base() + "/content/news/n.jpg");
}

// Three requests may come at once, and then one more for each 60 seconds. The fourth is told to
// wait 60; after 30 seconds the wait is 30, so a refused request does not lengthen it; after 60
// one request passes and the next is refused again.
TEST_P(BackendRoutes, AnInstallationThatFetchesTooOftenIsThrottledUntilTheIntervalPassed) {
  const httplib::Headers one{{"X-Installation-Id", "install-eager"}}, two{{"X-Installation-Id", "install-other"}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(http->Get("/v1/remote-config", one)->status, 200) << i;  // the burst
  auto throttled = http->Get("/v1/remote-config", one);
  EXPECT_EQ(throttled->status, 429);
  EXPECT_EQ(throttled->get_header_value("Retry-After"), "60");
  // Limits are counted per installation, so another one is still served.
  EXPECT_EQ(http->Get("/v1/remote-config", two)->status, 200);
  Advance(30);
  EXPECT_EQ(http->Get("/v1/remote-config", one)->get_header_value("Retry-After"), "30");
  Advance(30);
  EXPECT_EQ(http->Get("/v1/remote-config", one)->status, 200);
  EXPECT_EQ(http->Get("/v1/remote-config", one)->status, 429);
  // Without an installation id the caller's address is throttled instead.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get("/v1/remote-config")->status, 200);
  // Three requests without an id passed just before this, so the earlier ones with an id used up
  // nothing of the address's own allowance.
  EXPECT_EQ(Get("/v1/remote-config")->status, 429);
}

TEST_P(BackendRoutes, EditedValuesAreServedAtOnceAndABrokenEditKeepsTheLastGoodOnes) {
  const httplib::Headers who{{"X-Installation-Id", "install-editor"}};
  auto file = content / "remote-config.json";
  auto stamp = std::filesystem::last_write_time(file);
  test::WriteFile(file, R"({"newsAndUpdates1": "Fresh news"})");
  // Two writes in quick succession can get the same modification time. Moving it on by a second
  // makes the edit differ from the first version for certain, and the next edit moves it by two.
  std::filesystem::last_write_time(file, stamp + std::chrono::seconds(1));
  EXPECT_EQ(Json(http->Get("/v1/remote-config", who))["newsAndUpdates1"], "Fresh news");

  // The JSON is cut off in the middle. The values served after it must be the last good edit,
  // "Fresh news", and not the title that the folder began with.
  test::WriteFile(file, R"({"newsAndUpdates1": )");
  std::filesystem::last_write_time(file, stamp + std::chrono::seconds(2));
  EXPECT_EQ(Json(http->Get("/v1/remote-config", who))["newsAndUpdates1"], "Fresh news");
  bool logged = false;
  // The broken edit must not pass silently: a line in the log has to tell that the old values were
  // kept.
  for (const std::string& line : Logged()) logged |= line.find("Remote values kept as they were") != std::string::npos;
  EXPECT_TRUE(logged);
}

// A FIFO stands where a file should: opening it for reading would wait for a writer forever.
TEST_P(BackendRoutes, AFifoInTheContentFolderIsNotServedAndHoldsNoThread) {
  // mkfifo fails if the name is taken, so the file is removed first. The assertion returns from
  // this lambda only; the test itself runs on.
  auto fifo = [](const std::filesystem::path& at) {
    std::filesystem::remove(at);
    ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at;
  };
  fifo(content / "public" / "memes" / "m1.jpg");
  fifo(content / "sounds" / "epic.mp3");
  EXPECT_EQ(Get("/content/memes/m1.jpg")->status, 404);
  // The index still lists this id, so the 404 comes from the file behind it.
  EXPECT_EQ(Get("/uc?export=download&id=1LzBEyLCwG7ti0nb7UNwaADCGrzidlcFe")->status, 404);

  // Edited into a FIFO, the remote values keep the last good ones.
  const httplib::Headers who{{"X-Installation-Id", "install-fifo"}};
  // Read before the file is replaced, so that the FIFO gets a time later than the file the server
  // already knows.
  auto stamp = std::filesystem::last_write_time(content / "remote-config.json");
  fifo(content / "remote-config.json");
  std::filesystem::last_write_time(content / "remote-config.json", stamp + std::chrono::seconds(1));
  EXPECT_EQ(Json(http->Get("/v1/remote-config", who))["newsAndUpdates2"], "Body");
  // The server still answers after three reads that met a FIFO.
  EXPECT_EQ(Get("/probe")->status, 204);
}

TEST_P(BackendRoutes, AnAdUnitGivesItsMediaAddressesAndTargetWhateverTheRequestSays) {
  auto banner = Get("/v1/ads/unit-banner");
  ASSERT_EQ(banner->status, 200);
  EXPECT_EQ(banner->get_header_value("Cache-Control"), "no-store");
  // Compares the whole object, so an added field would fail as well as a missing one. The relative
  // picture path from ads.json comes back as a full address under /content/.
  EXPECT_EQ(Json(banner), (json{{"unit", "unit-banner"}, {"format", "banner"}, {"target", "https://makers.test/app"},
                               {"picture", Base() + "/content/ads/banner.png"}}));
  // Whatever a request carries about its sender, every request is served the same answer.
  auto same = http->Get("/v1/ads/unit-banner?user=17", {{"X-Installation-Id", "install-ads"}, {"Cookie", "id=17"}});
  EXPECT_EQ(same->body, banner->body);

  auto video = Json(Get("/v1/ads/unit-video"));
  EXPECT_EQ(video["format"], "rewarded");
  EXPECT_EQ(video["video"], Base() + "/content/ads/clip.webm");
  // A unit without a target still has the field, with an empty string in it.
  EXPECT_EQ(video["target"], "");
  auto clip = Get("/content/ads/clip.webm");
  ASSERT_EQ(clip->status, 200);
  EXPECT_EQ(clip->get_header_value("Content-Type"), "video/webm");

  // ads.json does exist one level above public, but the unit name must not be taken as a path, so
  // the answer is 404 just as for an unknown or empty name.
  for (const char* path : {"/v1/ads/unknown", "/v1/ads/..%2fads.json", "/v1/ads/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Get(path)->status, 404);
  }
}

// A faulty ads.json must make the constructor throw, before the server listens, with a message
// that names both the file and the fault. With no file at all the server starts and knows no ad
// units.
TEST(BackendContent, AdUnitsAreCheckedAtStartAndAFolderWithoutThemServesNone) {
  struct Case {
    const char* what;
    const char* ads;  // nullptr: no ads.json
    const char* fault;  // nullptr: starts
  };
  const Case cases[] = {
      {"no ads.json", nullptr, nullptr},
      {"a target that is no web address",
       R"([{"id": "a", "format": "banner", "picture": "ads/b.png", "target": "file:///etc/passwd"}])", "target"},
      {"a target of another scheme", R"([{"id": "a", "format": "interstitial", "picture": "p.jpg", "target": "javascript:x"}])",
       "target"},
      {"an unknown format", R"([{"id": "a", "format": "popup", "picture": "p.jpg"}])", "format"},
      {"a rewarded video without its clip", R"([{"id": "a", "format": "rewarded", "picture": "p.jpg"}])", "video"},
      {"a unit listed twice",
       R"([{"id": "a", "format": "rewarded", "video": "v.webm"}, {"id": "a", "format": "rewarded", "video": "w.webm"}])",
       "twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    backend::BackendOptions options;
    options.content = test::MakeContent(dir.path);
    options.database = (dir.path / "backend.db").string();
    options.log = [](const std::string&) {};
    // MakeContent writes a good ads.json, so it has to go first: the case with a null ads text
    // then really runs without one.
    std::filesystem::remove(options.content / "ads.json");
    if (c.ads) test::WriteFile(options.content / "ads.json", c.ads);
    try {
      backend::BackendServer server(options);
      // Reached only if the constructor did not throw, which is right only for a case without an
      // expected fault.
      EXPECT_EQ(c.fault, nullptr) << "started";
      httplib::Client http("127.0.0.1", server.Start());
      EXPECT_EQ(http.Get("/v1/ads/unit-banner")->status, 404);
    } catch (const std::runtime_error& e) {
      // Has to be fatal: the next line searches for c.fault, which must not be a null pointer
      // there.
      ASSERT_NE(c.fault, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("ads.json"), std::string::npos) << e.what();
    }
  }
}

// Each round swaps one of the five tables for a FIFO and leaves the others good. A constructor
// that simply opened it for reading would hang, so it has to throw instead, and its message must
// contain the table's path, such as sounds/index.tsv.
TEST(BackendContent, AContentFolderWhoseTablesAreFifosIsRefusedWithTheirNames) {
  for (const char* table : {"sounds/index.tsv", "achievements.json", "leaderboards.json", "remote-config.json", "ads.json"}) {
    SCOPED_TRACE(table);
    test::TempDir dir;
    backend::BackendOptions options;
    options.content = test::MakeContent(dir.path);
    options.database = (dir.path / "backend.db").string();
    options.log = [](const std::string&) {};
    std::filesystem::remove(options.content / table);
    ASSERT_EQ(::mkfifo((options.content / table).c_str(), 0600), 0);
    try {
      backend::BackendServer server(options);
      ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(table), std::string::npos) << e.what();
    }
  }
}

TEST_P(BackendRoutes, StopEndsAWaitingPushPollAtOnce) {
  auto reg = Json(Post("/v1/push/register", json::object()));
  // The poll runs on its own thread with its own client, because it blocks while the test calls
  // Stop. Its read timeout of 60 seconds is longer than the 25 it asks the server to wait, so the
  // client does not give up first. The token is copied into the lambda; the server is reached by
  // reference, so the thread must be joined before the test ends.
  std::thread poll([&, token = reg["token"].get<std::string>()] {
    httplib::Client c("127.0.0.1", server->port());
    c.set_read_timeout(60);
    auto r = c.Get("/v1/push/messages?wait=25", Auth(token));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
  });
  while (server->waitingPolls() == 0) std::this_thread::yield();
  // Called only once the server counts a waiting poll; an earlier Stop could come before the
  // request arrived and would not test the wake-up.
  server->Stop();  // answers the poll at once instead of after its 25 seconds
  poll.join();
}

// Parameterized tests run only for the values listed here. SQLite always has a location, so SetUp
// needs no skip; a PostgreSQL value would need VZ_SKIP_WITHOUT before Start. DatabaseName makes
// the test names end in "sqlite" instead of an index.
INSTANTIATE_TEST_SUITE_P(Sqlite, BackendRoutes, ::testing::Values("sqlite"), test::DatabaseName);

}  // namespace
}  // namespace vz
