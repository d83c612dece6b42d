/*
 * Checks how BackendRemoteConfig fetches, activates, stores and throttles its values, first
 * against the real backend and then against a small server whose answers each test sets. A client
 * goes through its dependency check before it is used; Fetch then returns a task, which Wait
 * drives to its end by pumping the web client and stepping the routines. Fetched values are held
 * back until Activate, and the store file carries the active ones, with their fetch time and ETag,
 * into the next client. Time is the fixture's `now`, so cache ages and throttles are tested
 * without waiting.
 */
#include "platform/services/backend_remote_config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/net/local_server.h"
#include "tests/platform/services/local_backend.h"

namespace vz {
namespace {

using State = RemoteConfigTask::State;

// A fixed start, so that fetch and throttle times can be compared exactly.
const DateTime kNow{2026, 3, 14, 12, 0, 0};

// Runs the client's answers through as frames would, until the task has ended.
void Wait(WebClient& web, BackendRemoteConfig& client, const RemoteConfigTaskRef& task) {
  // A task that has ended already, such as a fetch answered from the cache, returns without a
  // round. For the others Pump publishes the answer and Step lets the client take it up.
  for (int i = 0; i < 60 && !task->IsCompleted(); ++i) {
    web.Pump(true);
    client.routines().Step();
  }
  // ASSERT leaves only this function; the caller goes on and checks the task's state itself.
  ASSERT_TRUE(task->IsCompleted()) << "the task never ended";
}

class RemoteConfigAgainstBackend : public ::testing::Test {
 protected:
  test::LocalBackend backend;
  std::filesystem::path store = backend.dir.path / "remote-config.json";
  DateTime now = kNow;

  std::unique_ptr<BackendRemoteConfig> Client() {
    // The clock is read through the fixture at each call, so a test moves the client's time just
    // by assigning `now`.
    auto client = std::make_unique<BackendRemoteConfig>(backend.base + "/v1/remote-config", store, [this] { return now; });
    std::optional<DependencyStatus> status;
    client->CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
    EXPECT_FALSE(status) << "the check answers later, on the main thread";
    // Only Step is needed: the check waits for no answer from the web. An optional that is still
    // empty after three steps fails the comparison below.
    for (int i = 0; i < 3 && !status; ++i) client->routines().Step();
    EXPECT_EQ(status, DependencyStatus::Available);
    return client;
  }
  RemoteConfigTaskRef Fetch(BackendRemoteConfig& client) {
    // A cache expiration of 0 makes no held value fresh enough, so the fetch goes to the server
    // unless a throttle is running.
    auto task = client.Fetch(0);
    Wait(backend.web, client, task);
    return task;
  }
};

TEST_F(RemoteConfigAgainstBackend, FetchedValuesShowOnlyOnceActivatedAndOutliveTheRun) {
  {
    auto client = Client();
    client->SetDefaults({{"newsAndUpdates1", "default title"}, {"memes", ""}});
    EXPECT_EQ(client->GetValue("newsAndUpdates1"), "default title");
    // An unknown key reads as an empty string, just like a key whose default is empty.
    EXPECT_EQ(client->GetValue("unknown"), "");
    EXPECT_EQ(client->Info().lastFetchFailureReason, FetchFailureReason::Invalid) << "no fetch yet";

    auto task = client->Fetch(0);
    EXPECT_FALSE(task->IsCompleted());
    // The status changes within the call to Fetch, before any answer could have come.
    EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Pending);
    Wait(backend.web, *client, task);
    EXPECT_EQ(task->state(), State::Completed);
    ConfigInfo info = client->Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(info.fetchTime, kNow);
    EXPECT_EQ(client->GetValue("newsAndUpdates1"), "default title") << "fetched, not yet active";

    client->Activate();
    EXPECT_EQ(client->GetValue("newsAndUpdates1"), "Leaderboards  are here!");
    // The port differs from run to run, so the expected address is put together from the backend's
    // own base.
    EXPECT_EQ(client->GetValue("newsAndUpdates3"), backend.base + "/content/news/news_01.jpg");
    const std::string memes = client->GetValue("memes");
    // 31 commas separate 32 addresses.
    EXPECT_EQ(std::count(memes.begin(), memes.end(), ','), 31);
    EXPECT_TRUE(memes.starts_with(backend.base + "/content/memes/meme_01.jpg,"));
  }
  // The next run reads the active values before any fetch, with their fetch time.
  auto again = Client();
  // Activate is not called on this client: the values that were active at the end of the last run
  // are active from the start.
  EXPECT_EQ(again->GetValue("newsAndUpdates1"), "Leaderboards  are here!");
  EXPECT_EQ(again->Info().fetchTime, kNow);
}

TEST_F(RemoteConfigAgainstBackend, ThrottledFetchCompletesWithTheServersRetryTime) {
  auto client = Client();
  // The backend's clock does not move between fetches, so all of them fall into the same span:
  // three are answered and the fourth is refused.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Fetch(*client)->state(), State::Completed);
    EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Success);
  }

  auto throttled = Fetch(*client);
  EXPECT_EQ(throttled->state(), State::Completed) << "a throttle is an answer, not a fault";
  ConfigInfo info = client->Info();
  EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
  // The server decides how long the throttle lasts, so only a range is checked: later than now and
  // at most 60 seconds away.
  EXPECT_GT(info.throttledEndTime.ToSeconds(), kNow.ToSeconds());
  EXPECT_LE(info.throttledEndTime.ToSeconds(), kNow.ToSeconds() + 60);

  // Once the throttle has passed, the server answers again.
  now = info.throttledEndTime;
  backend.Advance(60);
  EXPECT_EQ(Fetch(*client)->state(), State::Completed);
  EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigAgainstBackend, UnreachableServerFaultsTheFetch) {
  // Nothing is expected to listen on port 1 of this machine, so the connection fails. Unlike a
  // throttle, which completes the task, this faults it and leaves an error text.
  auto client = std::make_unique<BackendRemoteConfig>("http://127.0.0.1:1/v1/remote-config", store, [this] { return now; });
  std::optional<DependencyStatus> status;
  client->CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
  client->routines().Step();
  auto task = client->Fetch(0);
  Wait(backend.web, *client, task);
  EXPECT_EQ(task->state(), State::Faulted);
  EXPECT_FALSE(task->error().empty());
  EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(client->Info().lastFetchFailureReason, FetchFailureReason::Error);
}

// A server of the test's own: what it answers, and what it was asked.
class RemoteConfigAgainstServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler reads the fixture's fields when a request comes, so a test changes the next
    // answer by assigning them between fetches.
    server.server().Get("/rc", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      lastEtagAsked = req.get_header_value("If-None-Match");
      // A matching ETag is answered before `status` and `body` are looked at, so a 304 never
      // carries the body set by the test. An empty `etag` switches this off.
      if (!etag.empty() && lastEtagAsked == etag) {
        res.status = 304;
        return;
      }
      res.status = status;
      if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
      if (!etag.empty()) res.set_header("ETag", etag);
      res.set_content(body, "application/json");
    });
    server.Start();
    url = server.Url("/rc");
  }

  std::unique_ptr<BackendRemoteConfig> Client() {
    auto client = std::make_unique<BackendRemoteConfig>(url, dir.path / "remote-config.json", [this] { return now; });
    // No one listens for the result here, so the callback is left empty; one step is enough to
    // finish the check.
    client->CheckAndFixDependencies({});
    client->routines().Step();
    return client;
  }
  RemoteConfigTaskRef Fetch(BackendRemoteConfig& client, double cacheExpiration = 0) {
    auto task = client.Fetch(cacheExpiration);
    Wait(web, client, task);
    return task;
  }

  test::TempDir dir;
  WebClient web;
  // Refers to `web` and so must follow it; it installs that client as the service for as long as
  // the fixture lives.
  Service<WebClient>::Scope webInstalled{web};
  test::LocalServer<> server;
  std::string url;
  DateTime now = kNow;
  std::atomic<int> requests{0};
  std::string lastEtagAsked;
  int status = 200;
  std::string body = R"({"newsAndUpdates1": "good title"})";
  std::string etag;
  std::string retryAfter;
};

TEST_F(RemoteConfigAgainstServer, HostileDocumentsFailTheFetchAndKeepTheActiveValues) {
  auto client = Client();
  ASSERT_EQ(Fetch(*client)->state(), State::Completed);
  client->Activate();
  ASSERT_EQ(client->GetValue("newsAndUpdates1"), "good title");

  // Each document breaks one rule: cut-off JSON, an array at the root, a value that is a number or
  // an object, 100,000 nested arrays, and a value that fills kMaxBytes alone, so that key and
  // quotes push it over. The case with the number also holds a proper "x" for the key being
  // checked; since that must not show up either, one bad value refuses the whole document.
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"malformed", R"({"newsAndUpdates1": "cut)"},
      {"not an object", R"(["newsAndUpdates1", "x"])"},
      {"a number", R"({"newsAndUpdates1": "x", "memes": 5})"},
      {"a nested object", R"({"newsAndUpdates1": {"text": "x"}})"},
      {"too deep", std::string(100000, '[') + std::string(100000, ']')},
      {"over 1 MB", R"({"newsAndUpdates1": ")" + std::string(BackendRemoteConfig::kMaxBytes, 'x') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    body = c.body;
    auto task = Fetch(*client);
    EXPECT_EQ(task->state(), State::Faulted);
    EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(client->Info().lastFetchFailureReason, FetchFailureReason::Error);
    // Activates on purpose after the failed fetch: had anything of the refused document been held
    // back for activation, it would show now.
    client->Activate();
    EXPECT_EQ(client->GetValue("newsAndUpdates1"), "good title");
  }
  // Nor did any of them reach the store.
  auto next = Client();
  // This client has fetched nothing, so it shows what the store holds.
  EXPECT_EQ(next->GetValue("newsAndUpdates1"), "good title");
}

TEST_F(RemoteConfigAgainstServer, AsksWithTheEtagOfWhatItHolds) {
  // The quotes belong to the ETag itself and have to come back unchanged in If-None-Match.
  etag = "\"v1\"";
  auto client = Client();
  Fetch(*client);
  // With nothing held yet the client sends no such header, which the server reads as an empty
  // string.
  EXPECT_EQ(lastEtagAsked, "");
  client->Activate();

  // The text changes while the ETag stays the same, so the new title could only appear if the
  // client did not send the ETag it holds.
  body = R"({"newsAndUpdates1": "the server's body is not sent again"})";
  auto task = Fetch(*client);
  EXPECT_EQ(lastEtagAsked, "\"v1\"");
  EXPECT_EQ(task->state(), State::Completed);
  EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Success);
  client->Activate();
  EXPECT_EQ(client->GetValue("newsAndUpdates1"), "good title") << "304: the values held stay";

  // The ETag is kept with the values for the next run.
  auto next = Client();
  Fetch(*next);
  EXPECT_EQ(lastEtagAsked, "\"v1\"");
}

TEST_F(RemoteConfigAgainstServer, CacheExpirationAndThrottleSpareTheServer) {
  auto client = Client();
  Fetch(*client);
  ASSERT_EQ(requests, 1);
  now = DateTime::FromSeconds(kNow.ToSeconds() + 30);
  // The values are 30 seconds old and 60 are allowed, so the task succeeds and the request count
  // stays at 1.
  EXPECT_EQ(Fetch(*client, 60)->state(), State::Completed);
  EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(requests, 1) << "younger than the cache expiration";

  status = 429;
  retryAfter = "120";
  EXPECT_EQ(Fetch(*client)->state(), State::Completed);
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(client->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  // The clock stands at 12:00:30, and 120 seconds from the Retry-After header put the end of the
  // throttle at 12:02:30.
  EXPECT_EQ(client->Info().throttledEndTime.ToSeconds(), now.ToSeconds() + 120);

  // 12:02:29, one second before the end: the fetch still completes as throttled, but no request
  // goes out.
  now = DateTime::FromSeconds(now.ToSeconds() + 119);
  EXPECT_EQ(Fetch(*client)->state(), State::Completed);
  EXPECT_EQ(requests, 2) << "refused on the client's side until the throttle ends";
  EXPECT_EQ(client->Info().lastFetchFailureReason, FetchFailureReason::Throttled);

  status = 200;
  retryAfter.clear();
  // 12:02:30, exactly the end, which no longer counts as throttled. The server has been set back
  // to 200 first, so this third request succeeds.
  now = DateTime::FromSeconds(now.ToSeconds() + 1);
  Fetch(*client);
  EXPECT_EQ(requests, 3);
  EXPECT_EQ(client->Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST(RemoteConfigStore, UnusableStoreFailsTheDependencyCheckAndADamagedOneStartsAfresh) {
  test::TempDir dir;
  {
    // The data folder is a file: nothing can be kept.
    std::ofstream(dir.path / "not-a-folder") << "x";
    // The parent of the store path is a regular file, so neither the folder nor the store can be
    // made there.
    BackendRemoteConfig client("http://127.0.0.1:1/rc", dir.path / "not-a-folder" / "remote-config.json");
    std::optional<DependencyStatus> status;
    client.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
    client.routines().Step();
    EXPECT_EQ(status, DependencyStatus::UnavailableStore);
    EXPECT_EQ(DependencyStatusName(*status), "UnavailableStore");
  }
  {
    std::ofstream(dir.path / "remote-config.json") << "{ damaged";
    BackendRemoteConfig client("http://127.0.0.1:1/rc", dir.path / "remote-config.json");
    std::optional<DependencyStatus> status;
    client.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
    client.routines().Step();
    // Damage can be recovered from, unlike a place that cannot be written: the old file moves
    // aside under a new name and the check still succeeds.
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_EQ(KindOfFile(dir.path / "remote-config.json.unreadable"), FileKind::Regular);
    EXPECT_EQ(KindOfFile(dir.path / "remote-config.json"), FileKind::Regular) << "a fresh store is written";
  }
}

}  // namespace
}  // namespace vz
