/*
 * Runs BackendGamesService against a real backend in the same process and checks sign-in, scores,
 * achievements and failures through the answers its callbacks receive. A test starts a call, then
 * Wait alternates Pump, which publishes web answers, with Step, which resumes the client's
 * routines, until the callback has filled an optional. Where an answer must come without a
 * request, the test checks its flag straight after the call, with no pumping in between. All
 * clients of one test share the identity file and the web client, so a second client stands for a
 * restart of the same installation.
 */
#include "platform/services/backend_games_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "tests/platform/net/local_server.h"
#include "tests/platform/services/local_backend.h"

namespace vz {
namespace {

constexpr const char* kEvade = "leaderboard_slappers_hall_of_fame";
constexpr const char* kPuzzle = "leaderboard_slappers_puzzle_solvers";

// A client of a real backend on 127.0.0.1; each wait runs the answers through as frames would.
class GamesClient : public ::testing::Test {
 protected:
  test::LocalBackend backend;
  // Built from backend.dir, so it has to stay declared after backend: members are initialized in
  // the order of declaration.
  std::filesystem::path identity = backend.dir.path / "games-identity.json";

  // Clients made in one test have nothing in common but the identity file, the web client and the
  // backend, so what a second one knows came from the file or from the server.
  std::unique_ptr<BackendGamesService> Client() { return std::make_unique<BackendGamesService>(backend.base, identity); }

  // Lets whatever the client still does in the background (learning what is unlocked) finish.
  void Settle(BackendGamesService& client) {
    // Ends as soon as no routine is running. After 60 rounds it gives up silently, so a caller
    // that needs an idle client has to check for that itself, as the tests do with pending().
    for (int i = 0; i < 60 && client.routines().running() > 0; ++i) {
      backend.web.Pump(true);
      client.routines().Step();
    }
  }
  // Publishes the answers and resumes the client until the callback has run.
  template <class T>
  T Wait(BackendGamesService& client, std::optional<T>& result) {
    // Pump comes before Step, so an answer published in a round can be used by the routine in that
    // same round. A call made of several requests takes several rounds. The limit of 60 turns a
    // lost answer into a failed test instead of a hang.
    for (int i = 0; i < 60 && !result; ++i) {
      backend.web.Pump(true);
      client.routines().Step();
    }
    // EXPECT does not leave the function, so a default value is still returned below. For a bool
    // that is false, and this line is then what tells a missing answer from a reported failure.
    EXPECT_TRUE(result.has_value()) << "no answer";
    return result.value_or(T{});
  }
  // Takes the call as a function of its callback, so that sign-in, scores, unlocks and increments
  // can share one way of waiting for a bool.
  bool Report(BackendGamesService& client, const std::function<void(GamesService::Done)>& send) {
    std::optional<bool> ok;
    send([&](bool success) { ok = success; });
    return Wait(client, ok);
  }
  bool SignIn(BackendGamesService& client) {
    return Report(client, [&](auto done) { client.Authenticate(done); });
  }
  LeaderboardPage Page(BackendGamesService& client, const std::string& board) {
    std::optional<LeaderboardPage> page;
    client.LoadLeaderboard(board, 10, [&](LeaderboardPage p) { page = std::move(p); });
    return Wait(client, page);
  }
  AchievementList Achievements(BackendGamesService& client) {
    std::optional<AchievementList> list;
    client.LoadAchievements([&](AchievementList l) { list = std::move(l); });
    return Wait(client, list);
  }
  // The pointer leads into the given list and is valid only while that list lives. It is null when
  // no achievement has the id.
  static const AchievementState* Find(const AchievementList& list, const std::string& id) {
    for (const auto& a : list.achievements)
      if (a.id == id) return &a;
    return nullptr;
  }
};

TEST_F(GamesClient, SignsInWithASecretKeptForTheOwnerAloneAndIsTheSamePlayerAfterARestart) {
  auto client = Client();
  EXPECT_FALSE(client->IsAuthenticated());
  ASSERT_TRUE(SignIn(*client));
  EXPECT_TRUE(client->IsAuthenticated());
  const std::string name = client->playerName();
  EXPECT_FALSE(name.empty());
  struct stat info;
  ASSERT_EQ(::stat(identity.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions: 0600 is read and
  // write for the owner and nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  auto again = Client();
  ASSERT_TRUE(SignIn(*again));
  EXPECT_EQ(again->playerName(), name) << "the kept identity signs in as the same player";

  // With the file gone, the third client has nothing to read and must make an identity of its own,
  // which the backend meets as an unknown player.
  std::filesystem::remove(identity);
  auto fresh = Client();
  ASSERT_TRUE(SignIn(*fresh));
  EXPECT_NE(fresh->playerName(), name) << "a new identity is a new player";
}

TEST_F(GamesClient, ReportsOfASignedOutClientFailAtOnceWithoutARequest) {
  auto client = Client();
  for (int signedInFirst = 0; signedInFirst < 2; ++signedInFirst) {
    SCOPED_TRACE(signedInFirst ? "after a sign-out" : "never signed in");
    if (signedInFirst) {
      ASSERT_TRUE(SignIn(*client));
      // Requests still running after the sign-in would be counted by pending() below, so they are
      // finished before the sign-out.
      Settle(*client);
      client->SignOut();
      EXPECT_FALSE(client->IsAuthenticated());
    }
    // Each callback adds 1 when it is told false. Nothing is pumped or stepped before the check,
    // so a count of 3 shows that all three answers came within the calls themselves.
    int failures = 0;
    client->ReportScore(10, kEvade, [&](bool ok) { failures += !ok; });
    client->UnlockAchievement("achievement_slap", [&](bool ok) { failures += !ok; });
    client->IncrementAchievement("achievement_true_slapper", 1, [&](bool ok) { failures += !ok; });
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(backend.web.pending(), 0);
  }
}

TEST_F(GamesClient, ScoresKeepEachBoardsBestAndTheLeaderboardShowsThePlayersRow) {
  auto client = Client();
  ASSERT_TRUE(SignIn(*client));
  struct Case {
    const char* board;
    std::int64_t score;
    bool accepted;
  };
  // Accepted means that the service took the report, not that it was a new best: 60 after 75
  // succeeds and changes nothing. On the first board the highest score counts, so 40, 75, 60 leave
  // 75 and 101 is refused. On the second the lowest counts, so 50, 30, 44 leave 30 and 5 is
  // refused; had it been taken, it would have become the best.
  const Case posts[] = {{kEvade, 40, true}, {kEvade, 75, true}, {kEvade, 60, true}, {kEvade, 101, false},
                        {kPuzzle, 50, true}, {kPuzzle, 30, true}, {kPuzzle, 44, true}, {kPuzzle, 5, false}};
  for (const Case& c : posts) {
    SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.score));
    EXPECT_EQ(Report(*client, [&](auto done) { client->ReportScore(c.score, c.board, done); }), c.accepted);
  }
  LeaderboardPage evade = Page(*client, kEvade);
  ASSERT_TRUE(evade.loaded) << evade.error;
  EXPECT_EQ(evade.name, "Slappers Hall of Fame");
  ASSERT_TRUE(evade.player);
  EXPECT_EQ(evade.player->score, 75);
  EXPECT_EQ(evade.player->rank, 1);
  ASSERT_EQ(evade.entries.size(), 1u);
  // The only player on the board appears twice in the page: as a row of the entries and as the
  // player's own row.
  EXPECT_EQ(evade.entries[0].player, evade.player->player);
  EXPECT_EQ(Page(*client, kPuzzle).player->score, 30) << "fewer guesses is better";

  client->SignOut();
  LeaderboardPage open = Page(*client, kEvade);
  EXPECT_TRUE(open.loaded) << "a board can be read signed out";
  EXPECT_FALSE(open.player);
  // The score posted before the sign-out stays on the board; only the separate row for the player
  // is gone.
  EXPECT_EQ(open.entries.size(), 1u);
}

TEST_F(GamesClient, AnUnlockTheServiceHasConfirmedIsAnsweredLocallyEvenAfterARestart) {
  auto client = Client();
  ASSERT_TRUE(SignIn(*client));
  // This first unlock goes to the service. Its confirmation is what allows the repeats below to be
  // answered without one.
  ASSERT_TRUE(Report(*client, [&](auto done) { client->UnlockAchievement("achievement_slap", done); }));
  for (int i = 0; i < 3; ++i) {
    // Starts false and can only be set by a callback that runs inside the call, since no round of
    // Pump and Step follows.
    bool answered = false;
    client->UnlockAchievement("achievement_slap", [&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered) << "answered within the call";
    EXPECT_EQ(backend.web.pending(), 0) << "without a request";
  }

  // A new run learns at its sign-in what is unlocked already.
  auto later = Client();
  ASSERT_TRUE(SignIn(*later));
  // The sign-in may be answered before the list of unlocked achievements has been read. Without
  // this wait the next unlock could still need a request.
  Settle(*later);
  bool answered = false;
  later->UnlockAchievement("achievement_slap", [&](bool ok) { answered = ok; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(backend.web.pending(), 0);
  // Not being known as unlocked, this id cannot be answered locally, so it takes the full way to
  // the service and back.
  EXPECT_FALSE(Report(*later, [&](auto done) { later->UnlockAchievement("achievement_nothing", done); }))
      << "an unknown achievement is refused";
}

TEST_F(GamesClient, IncrementsAddUpToTheTotalWhichUnlocksAndTheListShowsProgressAndIcons) {
  auto client = Client();
  ASSERT_TRUE(SignIn(*client));
  const char* multiple = "achievement_multiple_tester";  // 5 steps
  ASSERT_TRUE(Report(*client, [&](auto done) { client->IncrementAchievement(multiple, 2, done); }));
  AchievementList list = Achievements(*client);
  ASSERT_TRUE(list.loaded) << list.error;
  EXPECT_TRUE(list.signedIn);
  EXPECT_EQ(list.achievements.size(), 25u);
  const AchievementState* a = Find(list, multiple);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->totalSteps, 5);
  EXPECT_EQ(a->currentSteps, 2);
  EXPECT_FALSE(a->unlocked);
  ASSERT_NE(a->icon, nullptr);
  // A PNG file starts with the byte 0x89 followed by the letters PNG, so four bytes are enough to
  // show that an image arrived.
  EXPECT_EQ(std::string(a->icon->begin(), a->icon->begin() + 4), "\x89PNG");

  // 2 steps are there already and 4 more would make 6. The total of 5 caps the count and unlocks
  // the achievement.
  ASSERT_TRUE(Report(*client, [&](auto done) { client->IncrementAchievement(multiple, 4, done); }));
  AchievementList after = Achievements(*client);
  EXPECT_TRUE(Find(after, multiple)->unlocked);
  EXPECT_EQ(Find(after, multiple)->currentSteps, 5) << "steps stop at the total";
  // Compares the pointers, not the bytes: the second list must hold the very image object of the
  // first, which is still alive in `list`.
  EXPECT_EQ(Find(after, multiple)->icon, a->icon) << "icons are fetched once";
  bool answered = false;
  client->IncrementAchievement(multiple, 1, [&](bool ok) { answered = ok; });
  EXPECT_TRUE(answered) << "steps of a reached achievement need no request";
  EXPECT_EQ(backend.web.pending(), 0);

  client->SignOut();
  AchievementList signedOut = Achievements(*client);
  EXPECT_TRUE(signedOut.loaded);
  EXPECT_FALSE(signedOut.signedIn);
  EXPECT_FALSE(Find(signedOut, multiple)->unlocked) << "signed out, only the descriptions";
}

TEST_F(GamesClient, AnExpiredSessionIsRenewedByOneSignInAndTheReportGoesThrough) {
  auto client = Client();
  ASSERT_TRUE(SignIn(*client));
  // Moves the backend's clock by 172,800 seconds. The client is not told, so it sends its report
  // with a session that the backend no longer accepts.
  backend.Advance(2 * 24 * 60 * 60);  // past the day a session lasts
  EXPECT_TRUE(Report(*client, [&](auto done) { client->ReportScore(12, kEvade, done); }));
  EXPECT_EQ(Page(*client, kEvade).player->score, 12);
}

TEST_F(GamesClient, AnUnreachableOrSilentServiceFailsEveryReportAndEveryLoad) {
  auto client = Client();
  ASSERT_TRUE(SignIn(*client));
  backend.web.SetNetworkEnabled(false);
  EXPECT_FALSE(Report(*client, [&](auto done) { client->ReportScore(10, kEvade, done); }));
  EXPECT_FALSE(Report(*client, [&](auto done) { client->UnlockAchievement("achievement_zarn", done); }));
  EXPECT_FALSE(Page(*client, kEvade).loaded);
  EXPECT_FALSE(Achievements(*client).loaded);
  EXPECT_FALSE(SignIn(*client));
  // The network has to be back on, or the silent server below would never be reached and the
  // time-out would not be tested.
  backend.web.SetNetworkEnabled(true);

  // A server that takes the connection and never answers: the client's time-out ends each wait.
  test::LocalServer<> silent;
  silent.server().Post(".*", [&](const httplib::Request&, httplib::Response&) { silent.Hold(); });
  silent.server().Get(".*", [&](const httplib::Request&, httplib::Response&) { silent.Hold(); });
  silent.Start();
  WebLimits quick;
  // Short, so that the stalled requests end quickly. The limits belong to the web client that all
  // clients here share, and are set before the stalled one sends anything.
  quick.totalTimeoutSeconds = 0.3;
  backend.web.SetLimits(quick);
  BackendGamesService stalled(silent.Url(""), identity);
  EXPECT_FALSE(SignIn(stalled));
  EXPECT_FALSE(stalled.IsAuthenticated());
  // Boards can be read signed out, so the failed sign-in does not stop this load: it needs a
  // time-out of its own to end.
  EXPECT_FALSE(Page(stalled, kEvade).loaded);
}

TEST_F(GamesClient, ADamagedIdentityIsKeptAsideAndANewOneSignsIn) {
  // This is valid JSON, so it is the content that gets refused: the installation is not hex and
  // there is no secret. The temporary stream closes at the end of the statement, so the text is on
  // disk before the client reads it.
  std::ofstream(identity) << "{\"installation\": \"not hex\"}";
  auto client = Client();
  ASSERT_TRUE(SignIn(*client));
  EXPECT_TRUE(std::filesystem::exists(backend.dir.path / "games-identity.json.unreadable"));
  EXPECT_TRUE(Log::Contains("is not an identity"));
}

}  // namespace
}  // namespace vz
