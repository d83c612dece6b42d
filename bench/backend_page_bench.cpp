// A leaderboard page (top 10, with the asking player's own rank) on a board of 1,000,000 stored
// scores, on SQLite and, when VZ_TEST_POSTGRES_URL names a server (tools/with_postgres.sh), on
// PostgreSQL. The scores are filled in once per database, straight through SQL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "backend/games_store.h"
#include "backend/sql_database.h"

namespace {

using vz::backend::GamesStore;
using vz::backend::SqlConnection;
using vz::backend::SqlDatabase;

constexpr std::int64_t kScores = 1'000'000;
const std::string kBoard = "leaderboard_slappers_hall_of_fame";

struct Filled {
  // The store is built on a reference to *db, so db is declared first: members are destroyed in
  // reverse order, and the store goes before its database.
  std::unique_ptr<SqlDatabase> db;
  std::unique_ptr<GamesStore> store;
};

// 1,000,000 players with evade scores 0..100 spread over the board, and the counts per value.
void Fill(SqlDatabase& db) {
  db.Write([](SqlConnection& c) {
    // A database that outlives the run, as a PostgreSQL one can, is filled only the first time;
    // later runs find the rows and return here.
    if (c.Query("SELECT COUNT(*) FROM scores").at(0).Int(0) >= kScores) return;
    const std::string series = c.dialect() == vz::backend::SqlDialect::Postgres
                                   ? "SELECT i FROM generate_series(1, $1) AS g(i)"
                                   : "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < $1) SELECT i FROM g";
    c.Query("INSERT INTO players (installation, secret_hash, name, created_at) SELECT 'bench-' || i, 'x', "
            "'Player ' || i, 0 FROM (" + series + ") AS n",
            {kScores});
    // 7919 and 101 share no factor, so any 101 consecutive ids take each value 0..100 once: id 1
    // gives 41, id 2 gives 82, id 3 gives 22.
    c.Query("INSERT INTO scores (board, player, rank_value, achieved_at) SELECT $1, id, (id * 7919) % 101, id "
            "FROM players",
            {kBoard});
    // Counted from the scores table, so it has to follow the insert above.
    c.Query("INSERT INTO score_counts (board, rank_value, entries) SELECT board, rank_value, COUNT(*) FROM scores "
            "GROUP BY board, rank_value");
  });
}

Filled& Sqlite() {
  static Filled f = [] {
    static const auto path =
        std::filesystem::temp_directory_path() / ("voskozarn-page-bench-" + std::to_string(getpid()) + ".db");
    // Registered while f is still being initialised, so at exit f is destroyed first, closing the
    // database, and the files are removed after that. The path is static and older than this
    // handler, so it is still alive here.
    std::atexit([] {
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    });
    Filled filled{SqlDatabase::Open(path.string(), 4), nullptr};
    filled.store = std::make_unique<GamesStore>(*filled.db);
    // Fill creates no tables, so they must exist by this point.
    Fill(*filled.db);
    return filled;
  }();
  return f;
}

Filled* Postgres() {
  static std::unique_ptr<Filled> f = []() -> std::unique_ptr<Filled> {
    const char* url = std::getenv("VZ_TEST_POSTGRES_URL");
    // An unset or empty variable gives null, which the static keeps for the whole process and Page
    // reports as an error.
    if (!url || !*url) return nullptr;
    auto filled = std::make_unique<Filled>(Filled{SqlDatabase::Open(url, 4), nullptr});
    filled->store = std::make_unique<GamesStore>(*filled->db);
    Fill(*filled->db);
    return filled;
  }();
  return f.get();
}

void Page(benchmark::State& state, Filled* f) {
  if (!f) return state.SkipWithError("no PostgreSQL: run under tools/with_postgres.sh");
  std::int64_t player = kScores / 2, rank = 0;
  for (auto _ : state) {
    GamesStore::Page page = f->store->LeaderboardPage(kBoard, 0, 10, player);
    rank = page.me ? page.me->rank : 0;
    benchmark::DoNotOptimize(page);
  }
  state.counters["own rank"] = static_cast<double>(rank);
}

// The first call fills the database before the timed loop starts; later calls reuse it.
void SqlitePage(benchmark::State& state) { Page(state, &Sqlite()); }
void PostgresPage(benchmark::State& state) { Page(state, Postgres()); }

}  // namespace

BENCHMARK(SqlitePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(PostgresPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
