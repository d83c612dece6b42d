// The store under concurrent use, on SQLite and PostgreSQL: ranks stay exact and first sign-ins
// that race create one player.
#include "backend/games_store.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

#include "tests/backend/backend_fixture.h"

namespace vz {
namespace {

using backend::GamesStore;

// Members are built in order of declaration, so dir has to stay ahead of database, which uses its
// path. The store works on the database object that db owns, so TearDown drops the store first.
struct GamesStoreTest : ::testing::TestWithParam<std::string> {
  test::TempDir dir;
  test::TestDatabase database{GetParam(), dir.path};
  std::unique_ptr<backend::SqlDatabase> db;
  std::unique_ptr<GamesStore> store;

  void SetUp() override {
    VZ_SKIP_WITHOUT(database);
    db = backend::SqlDatabase::Open(database.location(), 8);
    store = std::make_unique<GamesStore>(*db);
  }
  void TearDown() override {
    store.reset();
    db.reset();
  }

  // The session text is derived from the installation, so that each player made here has a
  // different one.
  std::int64_t NewPlayer(const std::string& installation) {
    return store->SignInInstallation(installation, "hash", "", "session " + installation, 0, 1).player;
  }
};

TEST_P(GamesStoreTest, ConcurrentPostsKeepEveryBestAndEveryRankExact) {
  std::vector<std::int64_t> players;
  for (int i = 0; i < 40; ++i) players.push_back(NewPlayer("install-" + std::to_string(i)));
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::map<std::int64_t, std::int64_t> best;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Seeding with the thread number repeats the same posts in every run; only their
      // interleaving varies.
      std::mt19937 random(t);
      for (int i = 0; i < 60; ++i) {
        std::int64_t player = players[random() % players.size()];
        std::int64_t value = random() % 30;  // few values, so ties and races on one value abound
        store->PostScore("board", player, value, i);
        // Taken after the post, so the lock guards only the expected values and the posts
        // themselves still race. A maximum does not depend on the order in which threads get here.
        std::lock_guard lock(mutex);
        best[player] = std::max(best.count(player) ? best[player] : value, value);
      }
    });
  for (auto& t : threads) t.join();

  // The limit of 100 exceeds the 40 players, so one page holds the whole board.
  GamesStore::Page page = store->LeaderboardPage("board", 0, 100, std::nullopt);
  EXPECT_EQ(page.total, static_cast<std::int64_t>(best.size()));
  ASSERT_EQ(page.entries.size(), best.size());
  for (const auto& e : page.entries) {
    SCOPED_TRACE(e.player);
    EXPECT_EQ(e.rankValue, best[e.player]);
    // Works the rank out independently as one more than the number of strictly better players:
    // values 29, 29 and 28 give 1, 1 and 3. The player's own lookup must agree with the page.
    std::int64_t better = 0;
    for (auto& [p, v] : best) better += v > e.rankValue;
    EXPECT_EQ(e.rank, better + 1);
    EXPECT_EQ(store->LeaderboardPage("board", 0, 1, e.player).me->rank, e.rank);
  }
}

TEST_P(GamesStoreTest, RacingFirstSignInsOfOneInstallationCreateOnePlayer) {
  // Sized before the threads start, so each one writes its own element and no lock is needed.
  std::vector<GamesStore::SignIn> results(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      results[t] = store->SignInInstallation("install-race", "hash", "", "session " + std::to_string(t), 0, 1);
    });
  for (auto& t : threads) t.join();
  int created = 0;
  for (const auto& r : results) {
    created += r.outcome == GamesStore::SignIn::Outcome::Created;
    EXPECT_EQ(r.player, results[0].player);
  }
  EXPECT_EQ(created, 1);
}

TEST_P(GamesStoreTest, ConcurrentIncrementsAddUpAndUnlockOnce) {
  std::int64_t player = NewPlayer("install-steps");
  std::vector<std::thread> threads;
  std::atomic<int> unlocks = 0;
  // Eight threads of ten single steps reach 80 of 100, so a lost update would show and nothing may
  // unlock yet.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10; ++i) unlocks += store->AddSteps(player, "achievement", 1, 100, i).newlyUnlocked;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(store->Achievements(player).at(0).steps, 80);
  EXPECT_EQ(unlocks, 0);
  // Eight more additions of 5 would make 120, but the count stops at 100. The fourth to land
  // completes it, and only that one may report the unlock. The threads can be reused because they
  // were joined; assigning to a running one would terminate the program.
  for (auto& t : threads) t = std::thread([&] { unlocks += store->AddSteps(player, "achievement", 5, 100, 1).newlyUnlocked; });
  for (auto& t : threads) t.join();
  EXPECT_EQ(store->Achievements(player).at(0).steps, 100);
  EXPECT_EQ(unlocks, 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, GamesStoreTest, ::testing::Values("sqlite", "postgres"), test::DatabaseName);

}  // namespace
}  // namespace vz
