/*
 * Runs the SQL behind sign-in, leaderboards, achievements and push. Each public method hands
 * db_.Read or db_.Write a lambda that works on the connection it is given and leaves its outcome
 * in a local of the method. The methods share no state in memory except db_; they meet in the
 * tables, which the constructor creates first. PostScore keeps score_counts in step with scores,
 * and LeaderboardPage takes its ranks and totals from those counts. Times come from the caller, as
 * do the hashes of secrets and tokens.
 */
#include "backend/games_store.h"

#include <algorithm>
#include <tuple>

#include "backend/credentials.h"

namespace vz::backend {

namespace {

// The same tables in both databases; only the generated keys are spelt differently.
// NOLINTBEGIN(bugprone-suspicious-missing-comma): a statement's text runs over two literals.
std::vector<std::string> Schema(SqlDialect dialect) {
  const bool pg = dialect == SqlDialect::Postgres;
  const std::string key = pg ? "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
  // IF NOT EXISTS leaves an existing table as it is, so a column added here does not reach a
  // database that already has the table. The index scores_in_order lists its columns in the order
  // LeaderboardPage sorts by, so the two should change together.
  return {
      "CREATE TABLE IF NOT EXISTS players (id " + key +
          ", installation TEXT NOT NULL UNIQUE, secret_hash TEXT NOT NULL, name TEXT NOT NULL, created_at BIGINT NOT "
          "NULL)",
      "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, player BIGINT NOT NULL, expires_at BIGINT "
      "NOT NULL)",
      "CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires_at)",
      "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, player BIGINT NOT NULL, rank_value BIGINT NOT NULL, "
      "achieved_at BIGINT NOT NULL, PRIMARY KEY (board, player))",
      "CREATE INDEX IF NOT EXISTS scores_in_order ON scores (board, rank_value DESC, achieved_at, player)",
      "CREATE TABLE IF NOT EXISTS score_counts (board TEXT NOT NULL, rank_value BIGINT NOT NULL, entries BIGINT NOT "
      "NULL, PRIMARY KEY (board, rank_value))",
      "CREATE TABLE IF NOT EXISTS achievements (player BIGINT NOT NULL, achievement TEXT NOT NULL, steps BIGINT NOT "
      "NULL, unlocked_at BIGINT, PRIMARY KEY (player, achievement))",
      "CREATE TABLE IF NOT EXISTS push_tokens (token_hash TEXT PRIMARY KEY, created_at BIGINT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS push_messages (id " + key +
          ", sender TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, sent_at BIGINT NOT NULL)",
  };
}
// NOLINTEND(bugprone-suspicious-missing-comma)

void Count(SqlConnection& c, const std::string& board, std::int64_t rankValue, int delta) {
  // Adds delta to the number of entries holding this value, creating the row at the first one.
  // With 3 stored, a delta of -1 goes through the conflict branch and leaves 2. A row that falls
  // to 0 stays and adds nothing to ranks or totals.
  c.Query("INSERT INTO score_counts (board, rank_value, entries) VALUES ($1, $2, $3) "
          "ON CONFLICT (board, rank_value) DO UPDATE SET entries = score_counts.entries + excluded.entries",
          {board, rankValue, std::int64_t{delta}});
}

}  // namespace

GamesStore::GamesStore(SqlDatabase& database) : db_(database) {
  // The lock has to come before the first CREATE and in the same Write: PostgreSQL sessions
  // creating one table at the same moment can collide despite IF NOT EXISTS, and this kind of lock
  // lasts until the transaction ends.
  db_.Write([&](SqlConnection& c) {
    // Backends starting side by side on one PostgreSQL create the tables one after the other.
    if (c.dialect() == SqlDialect::Postgres) c.Query("SELECT pg_advisory_xact_lock(5523021)");
    for (const std::string& statement : Schema(c.dialect())) c.Query(statement);
  });
}

GamesStore::SignIn GamesStore::SignInInstallation(const std::string& installation, const std::string& secretHash,
                                                  const std::string& name, const std::string& sessionHash,
                                                  std::int64_t now, std::int64_t sessionExpiry) {
  SignIn result;
  db_.Write([&](SqlConnection& c) {
    // The stored hash and name are read and acted on within one Write. ForUpdate() supplies the
    // ending of the SELECT that suits the connection.
    SqlRows rows = c.Query(std::string("SELECT id, secret_hash, name FROM players WHERE installation = $1") +
                               c.ForUpdate(),
                           {installation});
    if (rows.empty()) {
      result.outcome = SignIn::Outcome::Created;
      result.player = c.Query("INSERT INTO players (installation, secret_hash, name, created_at) VALUES ($1, $2, $3, "
                              "$4) RETURNING id",
                              {installation, secretHash, name, now})
                          .at(0)
                          .Int(0);
      // The default name contains the generated id, which is known only after the insert. The row
      // is therefore stored with an empty name first and updated here: id 7 becomes "Slapper 7".
      result.name = name.empty() ? "Slapper " + std::to_string(result.player) : name;
      if (name.empty()) c.Query("UPDATE players SET name = $1 WHERE id = $2", {result.name, result.player});
    } else {
      result.player = rows[0].Int(0);
      // A refusal returns before the rename, the clean-up and the new session. The result then
      // carries the player's id but an empty name, so callers must look at the outcome first.
      if (!Credentials::ConstantTimeEquals(rows[0].Text(1), secretHash)) {
        result.outcome = SignIn::Outcome::WrongSecret;
        return;
      }
      result.outcome = SignIn::Outcome::SignedIn;
      result.name = rows[0].Text(2);
      if (!name.empty() && name != result.name) {
        c.Query("UPDATE players SET name = $1 WHERE id = $2", {name, result.player});
        result.name = name;
      }
    }
    // Clears the expired sessions of all players, not just this one. The player's other live
    // sessions stay, so several can be valid at once. The <= matches the > in FindSession: a
    // session whose expiry equals now is already over.
    c.Query("DELETE FROM sessions WHERE expires_at <= $1", {now});
    c.Query("INSERT INTO sessions (token_hash, player, expires_at) VALUES ($1, $2, $3)",
            {sessionHash, result.player, sessionExpiry});
  });
  return result;
}

std::optional<GamesStore::Session> GamesStore::FindSession(const std::string& sessionHash, std::int64_t now) {
  std::optional<Session> session;
  db_.Read([&](SqlConnection& c) {
    SqlRows rows = c.Query(
        "SELECT token_hash, player, expires_at FROM sessions WHERE token_hash = $1 AND expires_at > $2",
        {sessionHash, now});
    // SQL has already matched the hash, and the comparison is repeated in constant time before the
    // session is accepted. An unknown hash and an expired session both give an empty result.
    if (!rows.empty() && Credentials::ConstantTimeEquals(rows[0].Text(0), sessionHash))
      session = Session{rows[0].Int(1), rows[0].Int(2)};
  });
  return session;
}

std::optional<std::string> GamesStore::PlayerName(std::int64_t player) {
  std::optional<std::string> name;
  db_.Read([&](SqlConnection& c) {
    SqlRows rows = c.Query("SELECT name FROM players WHERE id = $1", {player});
    if (!rows.empty()) name = rows[0].Text(0);
  });
  return name;
}

GamesStore::Post GamesStore::PostScore(const std::string& board, std::int64_t player, std::int64_t rankValue,
                                       std::int64_t now) {
  Post post;
  db_.Write([&](SqlConnection& c) {
    SqlRows rows =
        c.Query(std::string("SELECT rank_value FROM scores WHERE board = $1 AND player = $2") + c.ForUpdate(),
                {board, player});
    if (rows.empty()) {
      c.Query("INSERT INTO scores (board, player, rank_value, achieved_at) VALUES ($1, $2, $3, $4)",
              {board, player, rankValue, now});
      Count(c, board, rankValue, +1);
      post = {true, rankValue};
      return;
    }
    std::int64_t old = rows[0].Int(0);
    // An equal score counts as no improvement and keeps the old achieved_at, so repeating a result
    // does not cost the player the place among ties.
    if (rankValue <= old) {
      post = {false, old};
      return;
    }
    c.Query("UPDATE scores SET rank_value = $1, achieved_at = $2 WHERE board = $3 AND player = $4",
            {rankValue, now, board, player});
    // The entry moves from one value to the other: going from 50 to 70 takes one from the count at
    // 50 and adds one at 70, and the board's total stays the same. Both changes belong in the same
    // Write as the scores update, or ranks would no longer fit the entries.
    Count(c, board, old, -1);
    Count(c, board, rankValue, +1);
    post = {true, rankValue};
  });
  return post;
}

GamesStore::Page GamesStore::LeaderboardPage(const std::string& board, std::int64_t offset, std::int64_t limit,
                                             std::optional<std::int64_t> player) {
  Page page;
  db_.Read([&](SqlConnection& c) {
    // The page and the player's own entry in one statement, then the board's counts per value
    // (a few hundred rows at most), from which every rank and the total follow.
    SqlRows rows = c.Query(
        "SELECT * FROM (SELECT s.player, p.name, s.rank_value, s.achieved_at, 0 FROM scores s JOIN players p ON "
        "p.id = s.player WHERE s.board = $1 ORDER BY s.rank_value DESC, s.achieved_at, s.player LIMIT $2 OFFSET $3) "
        "AS top UNION ALL SELECT s.player, p.name, s.rank_value, s.achieved_at, 1 FROM scores s JOIN players p ON "
        "p.id = s.player WHERE s.board = $1 AND s.player = $4",
        {board, limit, offset, player.value_or(-1)});
    SqlRows counts = c.Query("SELECT rank_value, entries FROM score_counts WHERE board = $1", {board});
    std::vector<std::pair<std::int64_t, std::int64_t>> values;  // rank value, entries
    for (const SqlRow& row : counts) values.emplace_back(row.Int(0), row.Int(1));
    std::sort(values.begin(), values.end(), std::greater<>());
    // Running sums over the values, best first. With 2 entries at 90, 3 at 80 and 1 at 50, better
    // is 0, 2, 5, 6, and its last element is the total. The extra slot makes that total 0 on an
    // empty board.
    std::vector<std::int64_t> better(values.size() + 1, 0);  // entries above values[i]
    for (std::size_t i = 0; i < values.size(); ++i) better[i + 1] = better[i] + values[i].second;
    page.total = better.back();
    auto rankOf = [&](std::int64_t rankValue) {
      // Finds the first value not above rankValue. In descending order, INT64_MAX as the second
      // member puts the probe ahead of a pair with the same value, whatever its count. In the
      // example above, 80 is found at index 1 and ranks 1 + 2 = 3, as do all three entries tied
      // there.
      auto at = std::lower_bound(values.begin(), values.end(), std::pair{rankValue, INT64_MAX}, std::greater<>());
      return 1 + better[static_cast<std::size_t>(at - values.begin())];
    };
    std::vector<std::pair<std::int64_t, Entry>> top;  // reached at, entry
    for (const SqlRow& row : rows) {
      Entry e{rankOf(row.Int(2)), row.Int(0), row.Text(1), row.Int(2)};
      if (row.Int(4) == 1)
        page.me = e;
      else
        top.emplace_back(row.Int(3), std::move(e));
    }
    // A union keeps no order of its own: the page's order again.
    std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) {
      return std::tuple(-a.second.rankValue, a.first, a.second.player) <
             std::tuple(-b.second.rankValue, b.first, b.second.player);
    });
    for (auto& [at, e] : top) page.entries.push_back(std::move(e));
  });
  return page;
}

GamesStore::Progress GamesStore::AddSteps(std::int64_t player, const std::string& achievement, std::int64_t steps,
                                          std::int64_t total, std::int64_t now) {
  Progress progress;
  db_.Write([&](SqlConnection& c) {
    SqlRows rows = c.Query(
        std::string("SELECT steps, unlocked_at FROM achievements WHERE player = $1 AND achievement = $2") +
            c.ForUpdate(),
        {player, achievement});
    std::int64_t before = rows.empty() ? 0 : rows[0].Int(0);
    bool wasUnlocked = !rows.empty() && !rows[0].IsNull(1);
    // With 8 steps stored, 5 more and a total of 10, the result is 10 and unlocked. An achievement
    // unlocked earlier stays so even if its total has been raised since, and newlyUnlocked is true
    // only for the call that makes the change.
    progress.steps = std::min(total, before + steps);
    progress.unlocked = wasUnlocked || progress.steps >= total;
    progress.newlyUnlocked = progress.unlocked && !wasUnlocked;
    if (rows.empty()) {
      // Without an unlock the column is left out and stays NULL, which is what wasUnlocked above
      // and Achievements below read as still locked.
      if (progress.unlocked)
        c.Query("INSERT INTO achievements (player, achievement, steps, unlocked_at) VALUES ($1, $2, $3, $4)",
                {player, achievement, progress.steps, now});
      else
        c.Query("INSERT INTO achievements (player, achievement, steps) VALUES ($1, $2, $3)",
                {player, achievement, progress.steps});
    } else if (progress.newlyUnlocked) {
      // This is the only update that sets unlocked_at, so the time of the first unlock is kept.
      // When neither the steps nor the lock changed, nothing is written.
      c.Query("UPDATE achievements SET steps = $1, unlocked_at = $2 WHERE player = $3 AND achievement = $4",
              {progress.steps, now, player, achievement});
    } else if (progress.steps != before) {
      c.Query("UPDATE achievements SET steps = $1 WHERE player = $2 AND achievement = $3",
              {progress.steps, player, achievement});
    }
  });
  return progress;
}

std::vector<GamesStore::AchievementState> GamesStore::Achievements(std::int64_t player) {
  std::vector<AchievementState> states;
  db_.Read([&](SqlConnection& c) {
    for (const SqlRow& row :
         c.Query("SELECT achievement, steps, unlocked_at FROM achievements WHERE player = $1", {player})) {
      AchievementState s{row.Text(0), row.Int(1), std::nullopt};
      // The time is read only when present, and an empty unlockedAt means still locked.
      if (!row.IsNull(2)) s.unlockedAt = row.Int(2);
      states.push_back(std::move(s));
    }
  });
  return states;
}

void GamesStore::AddPushToken(const std::string& tokenHash, std::int64_t now) {
  db_.Write([&](SqlConnection& c) {
    c.Query("INSERT INTO push_tokens (token_hash, created_at) VALUES ($1, $2)", {tokenHash, now});
  });
}

bool GamesStore::HasPushToken(const std::string& tokenHash) {
  bool found = false;
  db_.Read([&](SqlConnection& c) {
    SqlRows rows = c.Query("SELECT token_hash FROM push_tokens WHERE token_hash = $1", {tokenHash});
    found = !rows.empty() && Credentials::ConstantTimeEquals(rows[0].Text(0), tokenHash);
  });
  return found;
}

std::int64_t GamesStore::AddPushMessage(const std::string& from, const std::string& title, const std::string& body,
                                        std::int64_t now) {
  std::int64_t id = 0;
  db_.Write([&](SqlConnection& c) {
    id = c.Query("INSERT INTO push_messages (sender, title, body, sent_at) VALUES ($1, $2, $3, $4) RETURNING id",
                 {from, title, body, now})
             .at(0)
             .Int(0);
  });
  return id;
}

std::vector<GamesStore::PushMessage> GamesStore::PushMessagesAfter(std::int64_t after, std::int64_t limit) {
  std::vector<PushMessage> messages;
  db_.Read([&](SqlConnection& c) {
    // The bound is exclusive and the order ascending, so a reader passes the id of the last
    // message it got to receive the next batch, at most limit long.
    for (const SqlRow& row : c.Query("SELECT id, sender, title, body, sent_at FROM push_messages WHERE id > $1 ORDER "
                                     "BY id LIMIT $2",
                                     {after, limit}))
      messages.push_back({row.Int(0), row.Text(1), row.Text(2), row.Text(3), row.Int(4)});
  });
  return messages;
}

std::int64_t GamesStore::LastPushMessageId() {
  std::int64_t id = 0;
  // MAX over an empty table is NULL, which COALESCE turns into 0. That lies before the first
  // generated id, so it works as a starting point for PushMessagesAfter.
  db_.Read([&](SqlConnection& c) { id = c.Query("SELECT COALESCE(MAX(id), 0) FROM push_messages").at(0).Int(0); });
  return id;
}

}  // namespace vz::backend
