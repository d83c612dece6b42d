/*
 * Runs the remote values component in two settings: through the real client against a local
 * backend, and with a scripted client whose answers the test gives. In both, the dependency check
 * comes first, then a read of the values already active and a fetch. A first success activates the
 * fetched values and causes one more read and fetch. The tests judge the result by the player
 * record, the log lines and the launch flag of the connectivity component.
 */
#include "online/firebase_remote_config.h"

#include <gtest/gtest.h>

#include "app/player_prefs_manager.h"
#include "online/play_games_controller.h"
#include "platform/engine/log.h"
#include "platform/net/web_frame_pump.h"
#include "platform/services/backend_remote_config.h"
#include "tests/online/online_scene.h"
#include "tests/online/scripted_remote_config.h"
#include "tests/platform/services/local_backend.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

using State = RemoteConfigTask::State;

// Counts log lines rather than occurrences, so a line that holds the text twice still counts once.
int LinesWith(const std::string& text) {
  int count = 0;
  for (const auto& line : Log::Lines())
    if (line.text.find(text) != std::string::npos) ++count;
  return count;
}

// The component in a scene of its own, against the makers' backend on 127.0.0.1 through the
// real client, as at a first install.
class RemoteValuesAgainstBackend : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse. The client can therefore take its
  // address and file path from the backend, and the scope that installs the client ends before the
  // client does.
  test::LocalBackend backend;
  test::TestEngine t;
  BackendRemoteConfig client{backend.base + "/v1/remote-config", backend.dir.path / "remote-config.json"};
  Service<RemoteConfigClient>::Scope clientInstalled{client};
  Ref<PlayerPrefsManager> record;
  Ref<FirebaseRemoteConfig> config;

  void SetUp() override {
    Paths::SetDataDir(backend.dir.path);
    // Both hooks hang on the engine's frame: one pumps the web client, the other steps the
    // client's routines. With them, calling t.Frame() is enough to move a fetch along.
    PumpWebClientEachFrame(t.engine(), backend.web);
    client.routines().StepEachFrame(t.engine());
  }
  // Kept out of SetUp so that a test can use the client before the component exists, as the
  // throttling test does.
  void Load() {
    t.Load([this](Scene& scene) {
      record = &scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      config = &scene.CreateObject("firebaseRemoteConfig").AddComponent<FirebaseRemoteConfig>();
      // The component writes what it reads into this record, so the link is set while the scene is
      // being built, before the first frame starts the component.
      config->saveDataManager = record;
    });
  }
};

TEST_F(RemoteValuesAgainstBackend, FirstInstallReadsEmptyValuesThenWhatTheFirstFetchActivated) {
  Load();
  t.Frame();  // Start: the dependency check answers at this frame's end, and the first read
  ASSERT_TRUE(config->isFirebaseInitialized);
  EXPECT_TRUE(config->ValuesLoaded());
  EXPECT_EQ(record->newsText, SharedText("")) << "nothing activated yet: the empty defaults";
  EXPECT_EQ(record->tempMemeContainer, SharedText(""));
  EXPECT_TRUE(Log::Contains("RemoteConfig configured and ready!"));

  for (int i = 0; i < 5; ++i) t.Frame();
  EXPECT_TRUE(config->secondFetch);
  EXPECT_EQ(record->newsTitle, SharedText("Leaderboards  are here!"));
  EXPECT_EQ(record->newsPicture, SharedText(backend.base + "/content/news/news_01.jpg"));
  const std::string memes = record->tempMemeContainer.value_or("");
  // The list is checked by its length alone: 31 commas separate 32 fields.
  EXPECT_EQ(std::count(memes.begin(), memes.end(), ','), 31);
  EXPECT_TRUE(Log::Contains("Fetch completed successfully!"));
  // The expected text stops before the seconds, so the check does not depend on the second in
  // which the fetch ended.
  EXPECT_TRUE(Log::Contains("Remote data loaded and ready (last fetch time 2026-03-14T12:00:"));

  // Two fetches, then no more: the second success does not fetch a third time.
  for (int i = 0; i < 10; ++i) t.Frame();
  EXPECT_EQ(LinesWith("Fetching data..."), 2);
  EXPECT_EQ(LinesWith("Fetch completed successfully!"), 2);
}

TEST_F(RemoteValuesAgainstBackend, ThrottledFetchLeavesTheValuesAndTheLaunchFlag) {
  // The backend's burst of three, spent by an earlier run.
  client.CheckAndFixDependencies({});
  // No frame has run yet, so this test steps the routines itself to let the dependency check
  // answer.
  client.routines().Step();
  for (int i = 0; i < 3; ++i) {
    auto task = client.Fetch(0);
    // Pumps the web client and then steps the routines, in place of a frame. The limit of ten
    // rounds keeps a fetch that never completes from hanging the test.
    for (int f = 0; f < 10 && !task->IsCompleted(); ++f) {
      backend.web.Pump(true);
      client.routines().Step();
    }
  }
  // Makes the fetched values active before the component loads. Its own fetch will be throttled
  // and bring nothing new, so without this step the title checked at the end would still be the
  // empty default.
  client.Activate();
  Load();
  for (int i = 0; i < 6; ++i) t.Frame();
  EXPECT_TRUE(Log::Contains("Fetch completed successfully!")) << "a throttle is a completed fetch";
  EXPECT_TRUE(Log::Contains("Fetch throttled until 2026-03-14T12:"));
  EXPECT_FALSE(Log::Contains("Fetch encountered an error."));
  EXPECT_EQ(record->newsTitle, SharedText("Leaderboards  are here!")) << "the values activated before";
}

// The component with a client whose answers the test gives, in the scene of the connectivity
// component that it resets.
class RemoteValuesScripted : public ::testing::Test {
 protected:
  test::OnlineScene scene;
  test::ScriptedRemoteConfig client;

  // The flag is set before the scene starts, because the scene needs it while it is being built.
  // The probe decides whether the connectivity check at launch succeeds.
  void Start(test::OnlineScene::Probe probe = test::OnlineScene::Probe::Answers) {
    scene.withRemoteConfig = true;
    scene.Start(probe, true, false);
  }
};

// A failed check ends the sequence at once: no fetch is started, no values are read and the
// initialized flag stays down.
TEST_F(RemoteValuesScripted, DependencyFailureOnlyLogs) {
  Start();
  client.AnswerDependencies(DependencyStatus::UnavailableStore);
  EXPECT_TRUE(Log::Contains("Could not resolve all Firebase dependencies: UnavailableStore"));
  EXPECT_TRUE(client.fetches.empty());
  EXPECT_FALSE(scene.remoteConfig->isFirebaseInitialized);
  EXPECT_FALSE(scene.remoteConfig->ValuesLoaded());
}

TEST_F(RemoteValuesScripted, EachOutcomeOfAFetchLogsAndOnlyFailuresResetTheLaunchFlag) {
  // Each row gives the answer to one fetch and what must follow. The task's state decides the
  // outcome line and whether the launch flag is reset, and the fetch status decides the second
  // line. A completed task with a failed status therefore still logs success first and leaves the
  // flag up.
  const struct {
    const char* name;
    State state;
    LastFetchStatus status;
    FetchFailureReason reason;
    const char* outcomeLine;
    const char* statusLine;  // empty: none
    bool resets;
  } cases[] = {
      {"cancelled", State::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Error, "Fetch canceled.",
       "Fetch failed for unknown reason", true},
      {"faulted", State::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, "Fetch encountered an error.",
       "Fetch failed for unknown reason", true},
      {"throttled", State::Completed, LastFetchStatus::Failure, FetchFailureReason::Throttled,
       "Fetch completed successfully!", "Fetch throttled until 2026-03-14T12:30:00", false},
      {"failed for another reason", State::Completed, LastFetchStatus::Failure, FetchFailureReason::Invalid,
       "Fetch completed successfully!", "", false},
      {"pending", State::Completed, LastFetchStatus::Pending, FetchFailureReason::Invalid,
       "Fetch completed successfully!", "Latest Fetch call still pending.", false},
  };
  Start();
  client.AnswerDependencies(DependencyStatus::Available);
  // Answering the dependency check starts the first fetch by itself, and the loop needs that fetch
  // for its first row.
  ASSERT_EQ(client.fetches.size(), 1u);
  EXPECT_EQ(client.cacheExpirations.back(), 0);
  EXPECT_EQ(client.defaults.size(), 4u);
  // Set once for all rows, but only the throttled row prints it, as 2026-03-14T12:30:00.
  client.info.throttledEndTime = DateTime{2026, 3, 14, 12, 30, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    // Raised again for each row, since an earlier row may have lowered it and a reset could not be
    // seen otherwise.
    scene.c().internetAvailableAtLaunch = true;
    const std::size_t fetches = client.fetches.size();
    client.EndFetch(c.state, c.status, c.reason);
    EXPECT_TRUE(Log::Contains(c.outcomeLine));
    if (*c.statusLine) {
      EXPECT_TRUE(Log::Contains(c.statusLine));
    }
    // The exact count rules out extra lines. The row for another failure reason has no status
    // line, so it must leave one line; the others must leave two.
    EXPECT_EQ(Log::Lines().size(), *c.statusLine ? 2u : 1u);
    EXPECT_EQ(scene.c().internetAvailableAtLaunch, !c.resets);
    EXPECT_EQ(client.activations, 0);
    EXPECT_EQ(client.fetches.size(), fetches) << "only a success fetches again";
    // A failure does not fetch again by itself, so the test opens the fetch that the next row will
    // end. Whatever this call logs is dropped by the clear at the top of the loop.
    scene.remoteConfig->FetchDataAsync();  // the next case's fetch
  }
}

TEST_F(RemoteValuesScripted, OnlyTheFirstSuccessFetchesAgainAndTheValuesGoIntoTheRecordAsTheyAre) {
  Start();
  // Set before the check is answered, because the first read happens as part of that answer.
  client.active = {{"newsAndUpdates1", "title"}, {"memes", "a,,b,"}};
  client.AnswerDependencies(DependencyStatus::Available);
  // The empty item and the trailing comma survive, so the list is stored without being split or
  // tidied.
  EXPECT_EQ(scene.record->tempMemeContainer, SharedText("a,,b,"));
  client.info.fetchTime = DateTime{2026, 3, 14, 12, 0, 5};
  client.EndFetch(State::Completed, LastFetchStatus::Success);
  EXPECT_EQ(client.activations, 1);
  EXPECT_TRUE(Log::Contains("Remote data loaded and ready (last fetch time 2026-03-14T12:00:05)."));
  ASSERT_EQ(client.fetches.size(), 2u) << "the second read and fetch";
  client.EndFetch(State::Completed, LastFetchStatus::Success);
  EXPECT_EQ(client.activations, 2);
  // The second success activates its values as well, but the number of fetches stays at two.
  EXPECT_EQ(client.fetches.size(), 2u);
}

// Follows the launch flag through a failed start. The faulted fetch leaves it down, the next
// successful check raises it and fetches, and a check made while it is up adds no fetch.
TEST_F(RemoteValuesScripted, ChecksAfterAnOfflineStartFetchOnceUntilAFetchFails) {
  Start(test::OnlineScene::Probe::Fails);
  client.AnswerDependencies(DependencyStatus::Available);
  ASSERT_EQ(client.fetches.size(), 1u);
  client.EndFetch(State::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
  EXPECT_FALSE(scene.c().internetAvailableAtLaunch);

  scene.SetProbe(test::OnlineScene::Probe::Answers);
  scene.c().CheckInternetOnMenuOpening();
  scene.Frames(3);
  EXPECT_TRUE(scene.c().internetAvailableAtLaunch);
  EXPECT_EQ(client.fetches.size(), 2u);
  scene.c().CheckInternetOnMenuOpening();
  scene.Frames(3);
  EXPECT_EQ(client.fetches.size(), 2u) << "a second success does not fetch again";

  // Ends the second fetch as cancelled, which lowers the launch flag again, as in the table of
  // outcomes. That is what lets the next check fetch a third time.
  client.EndFetch(State::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Error);
  scene.record->isOnline = 0;
  scene.c().LoginLogoutButton();  // the record says offline: the main check
  scene.Frames(3);
  EXPECT_EQ(client.fetches.size(), 3u) << "after the cancelled fetch, the main check fetches again";
}

}  // namespace
}  // namespace vz
