// The games service over HTTP, on SQLite and on PostgreSQL alike.
#include <gtest/gtest.h>

#include "tests/backend/backend_fixture.h"

namespace vz {
namespace {

using nlohmann::json;
using test::BackendFixture;

// The first and third boards rank higher scores first, the puzzle board lower ones; the tests use
// them to cover both orders.
const std::string kEvade = "/v1/leaderboards/leaderboard_slappers_hall_of_fame";
const std::string kPuzzle = "/v1/leaderboards/leaderboard_slappers_puzzle_solvers";
const std::string kQuiz = "/v1/leaderboards/leaderboard_slappers_quiz_records";

struct GamesService : BackendFixture {
  void SetUp() override {
    // The check comes before Start, so no server is started for a database the test is skipped on.
    VZ_SKIP_WITHOUT(database);
    Start();
  }
};

TEST_P(GamesService, AnInstallationIsCreatedAtItsFirstSignInAndOnlyItsSecretSignsItInAgain) {
  auto first = Post("/v1/sign-in", {{"installation", "install-one"}, {"secret", SecretOf("install-one")}});
  ASSERT_EQ(first->status, 200) << first->body;
  json a = Json(first);
  EXPECT_TRUE(a["created"].get<bool>());
  // A sign-in that gives no name gets one built from the player number, so player 7 would be
  // "Slapper 7".
  EXPECT_EQ(a["name"], "Slapper " + std::to_string(a["player"].get<std::int64_t>()));
  EXPECT_EQ(a["token"].get<std::string>().size(), 64u);
  EXPECT_EQ(a["expiresIn"], 24 * 60 * 60);

  // Signing in again with a name renames the player, and the blanks around it are trimmed. The
  // second session gets its own token and leaves the first one valid.
  auto again = Post("/v1/sign-in", {{"installation", "install-one"}, {"secret", SecretOf("install-one")}, {"name", "  Bassy "}});
  json b = Json(again);
  EXPECT_FALSE(b["created"].get<bool>());
  EXPECT_EQ(b["player"], a["player"]);
  EXPECT_EQ(b["name"], "Bassy");
  EXPECT_NE(b["token"], a["token"]);

  auto wrong = Post("/v1/sign-in", {{"installation", "install-one"}, {"secret", SecretOf("someone else")}, {"name", "Thief"}});
  EXPECT_EQ(wrong->status, 401);
  EXPECT_FALSE(Json(wrong).contains("token"));
  auto me = Get("/v1/me", b["token"]);
  EXPECT_EQ(Json(me)["name"], "Bassy");  // the refused sign-in renamed nothing

  // Every session works until it expires.
  EXPECT_EQ(Get("/v1/me", a["token"])->status, 200);
  // One second past the lifetime reported in expiresIn. The test moves the service's clock itself,
  // so nothing really waits a day.
  Advance(24 * 60 * 60 + 1);
  EXPECT_EQ(Get("/v1/me", a["token"])->status, 401);
}

// Each case breaks one rule, and the answer must carry a non-empty error text as well as the
// status. The cases reuse the installation name of the final sign-in, so its "created" would be
// false if one of them had stored a player.
TEST_P(GamesService, MalformedSignInsAreRefusedWithAReason) {
  const std::string secret = SecretOf("x");
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  // The 33-character name is refused as a field with 400, while the 20000-character one makes the
  // whole body too large and gets 413 instead.
  const Case cases[] = {
      {"not JSON", "installation=abc", 400},
      {"not an object", "[1, 2]", 400},
      {"no installation", json{{"secret", secret}}.dump(), 400},
      {"short installation", json{{"installation", "abc"}, {"secret", secret}}.dump(), 400},
      {"installation with a slash", json{{"installation", "install/../x"}, {"secret", secret}}.dump(), 400},
      {"short secret", json{{"installation", "install-two"}, {"secret", "short"}}.dump(), 400},
      {"secret of the wrong type", json{{"installation", "install-two"}, {"secret", 12345}}.dump(), 400},
      {"name with a line break", json{{"installation", "install-two"}, {"secret", secret}, {"name", "a\nb"}}.dump(), 400},
      {"name too long", json{{"installation", "install-two"}, {"secret", secret}, {"name", std::string(33, 'n')}}.dump(), 400},
      {"body over the cap", json{{"installation", "install-two"}, {"secret", secret}, {"name", std::string(20000, 'n')}}.dump(), 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sent through the raw client because some bodies are not JSON, which the Post helper could
    // not express.
    auto r = http->Post("/v1/sign-in", c.body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_FALSE(Json(r)["error"].get<std::string>().empty());
  }
  // Nothing was created by any of them: the first real sign-in creates the player.
  auto r = Post("/v1/sign-in", {{"installation", "install-two"}, {"secret", secret}});
  EXPECT_TRUE(Json(r)["created"].get<bool>());
}

TEST_P(GamesService, WritesNeedAValidSessionToken) {
  std::string token = SignIn("install-writer");
  std::string forged = token;
  // The replacement always differs from the original: a leading '0' becomes '1', and any other
  // character becomes '0'.
  forged[0] = token[0] == '0' ? '1' : '0';  // one digit off
  const std::string paths[] = {kEvade + "/scores", "/v1/achievements/achievement_slap/unlock",
                               "/v1/achievements/achievement_long_time_slapper/increment"};
  // One body serves all three paths, so each request must also accept fields it has no use for.
  const json body{{"score", 10}, {"steps", 1}};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(http->Post(path.c_str(), body.dump(), "application/json")->status, 401);
    EXPECT_EQ(Post(path, body, forged)->status, 401);
    // The genuine token as the bare header value is refused too; it counts only in the form the
    // Post helper gives it.
    EXPECT_EQ(http->Post(path.c_str(), {{"Authorization", token}}, body.dump(), "application/json")->status, 401);
    // The same path and body succeed with the real token, which shows that the refusals above were
    // due to the token alone.
    EXPECT_EQ(Post(path, body, token)->status, 200);
  }
  // This is a read, but it concerns one player, so it needs a session as the writes do.
  EXPECT_EQ(Get("/v1/me/achievements")->status, 401);
}

TEST_P(GamesService, ScoresOutsideABoardsRangeAreRefusedAndChangeNothing) {
  std::string token = SignIn("install-ranges");
  struct Case {
    std::string board;
    json body;
    int status;
  };
  // A well-formed integer outside the board's rules gets 422, a missing or non-integer score gets
  // 400, and an unknown board gets 404. The value 18446744073709551615 is the largest unsigned
  // 64-bit number and would become -1 if converted to a signed one; expecting 400 shows that it is
  // refused as malformed rather than checked against the range.
  const Case cases[] = {
      {kEvade, {{"score", 101}}, 422},       {kEvade, {{"score", -1}}, 422},
      {kPuzzle, {{"score", 19}}, 422},       {kPuzzle, {{"score", 100001}}, 422},
      {kQuiz, {{"score", 75}}, 422},         {kQuiz, {{"score", 100050}}, 422},
      {kEvade, {{"score", "50"}}, 400},      {kEvade, {{"score", 50.5}}, 400},
      {kEvade, {{"points", 50}}, 400},       {kEvade, {{"score", 18446744073709551615u}}, 400},
      {"/v1/leaderboards/nonsense", {{"score", 1}}, 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board + " " + c.body.dump());
    auto r = Post(c.board + "/scores", c.body, token);
    EXPECT_EQ(r->status, c.status);
    EXPECT_FALSE(Json(r)["error"].get<std::string>().empty());
  }
  // Must run before the accepted posts below, which put an entry on each board.
  for (const std::string& board : {kEvade, kPuzzle, kQuiz}) EXPECT_EQ(Json(Get(board))["total"], 0) << board;
  // Accepted values next to refused ones: 0 beside -1 on the first board and 20 beside 19 on the
  // puzzle board.
  const Case edges[] = {{kEvade, {{"score", 0}}, 200}, {kPuzzle, {{"score", 20}}, 200}, {kQuiz, {{"score", 100000}}, 200}};
  for (const Case& c : edges) EXPECT_EQ(Post(c.board + "/scores", c.body, token)->status, 200) << c.board;
}

TEST_P(GamesService, EachPlayerKeepsTheBestScoreByTheBoardsOrder) {
  std::string token = SignIn("install-best");
  struct Step {
    std::string board;
    int score;
    int best;
    bool improved;
  };
  // The steps run in order for one player, so each expected best depends on the posts before it.
  // On the first board 40 after 50 leaves 50, while on the puzzle board 45 after 40 leaves 40 and
  // 30 replaces it. Repeating the best score is not an improvement.
  const Step steps[] = {
      {kEvade, 50, 50, true},  {kEvade, 40, 50, false}, {kEvade, 50, 50, false}, {kEvade, 60, 60, true},
      {kPuzzle, 40, 40, true}, {kPuzzle, 45, 40, false}, {kPuzzle, 30, 30, true}, {kPuzzle, 30, 30, false},
      {kQuiz, 500, 500, true}, {kQuiz, 450, 500, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.board + " " + std::to_string(s.score));
    json r = Json(Post(s.board + "/scores", {{"score", s.score}}, token));
    EXPECT_EQ(r["best"], s.best);
    EXPECT_EQ(r["improved"], s.improved);
  }
  // Four posts to this board still make one entry, because the total counts players and not posts.
  json page = Json(Get(kPuzzle, token));
  EXPECT_EQ(page["total"], 1);
  EXPECT_EQ(page["me"]["score"], 30);
  EXPECT_EQ(page["order"], "lower");
}

TEST_P(GamesService, APageListsTheTopWithSharedRanksForTiesAndThePlayersOwnRank) {
  // Scores by player; ties are listed in the order they were reached.
  const std::pair<const char*, int> posts[] = {{"ann", 70}, {"bob", 90}, {"cid", 70}, {"dan", 40}, {"eve", 90}, {"fay", 10}};
  std::map<std::string, std::string> tokens;
  for (auto& [name, score] : posts) {
    tokens[name] = SignIn(std::string("install-") + name, name);
    // Gives each post its own second. Ties are ordered by when the score was reached, so without
    // this the order of bob and eve, or of ann and cid, would not be settled by time.
    Advance(1);
    ASSERT_EQ(Post(kEvade + "/scores", {{"score", score}}, tokens[name])->status, 200);
  }
  // Five entries leave the sixth player off the page, so "me" has to be found apart from the
  // listed entries.
  json page = Json(Get(kEvade + "?limit=5", tokens["fay"]));
  EXPECT_EQ(page["total"], 6);
  std::vector<std::tuple<std::int64_t, std::string, int>> got;
  for (auto& e : page["entries"]) got.emplace_back(e["rank"], e["name"], e["score"]);
  // Tied players share a rank and the next rank skips over them: two players at 90 are both 1, the
  // two at 70 are 3 because two are better, and 40 is 5 because four are better.
  const std::vector<std::tuple<std::int64_t, std::string, int>> expected = {
      {1, "bob", 90}, {1, "eve", 90}, {3, "ann", 70}, {3, "cid", 70}, {5, "dan", 40}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(page["me"]["rank"], 6);
  EXPECT_EQ(page["me"]["name"], "fay");

  // The offset counts entries from zero, so 3 skips bob, eve and ann and starts at cid. No token
  // is sent, which is allowed here and leaves "me" null.
  json second = Json(Get(kEvade + "?limit=2&offset=3"));
  ASSERT_EQ(second["entries"].size(), 2u);
  EXPECT_EQ(second["entries"][0]["name"], "cid");
  EXPECT_EQ(second["entries"][0]["rank"], 3);  // a page that starts inside a tie keeps its rank
  EXPECT_EQ(second["entries"][1]["rank"], 5);
  EXPECT_TRUE(second["me"].is_null());

  // A better score moves the player and the ranks behind.
  ASSERT_EQ(Post(kEvade + "/scores", {{"score", 95}}, tokens["dan"])->status, 200);
  // With dan at 95, bob and eve at 90 both drop from rank 1 to 2. The total stays 6, since dan's
  // old entry is replaced.
  json after = Json(Get(kEvade + "?limit=1", tokens["eve"]));
  EXPECT_EQ(after["entries"][0]["name"], "dan");
  EXPECT_EQ(after["me"]["rank"], 2);
  EXPECT_EQ(after["total"], 6);

  const char* bad[] = {"?limit=0", "?limit=101", "?limit=x", "?offset=-1"};
  for (const char* q : bad) EXPECT_EQ(Get(kEvade + q)->status, 400) << q;
  EXPECT_EQ(Get("/v1/leaderboards/unknown")->status, 404);
  // A board can be read without a token, but a token that is sent must be valid; it is not
  // ignored.
  EXPECT_EQ(Get(kEvade, "not-a-token")->status, 401);
}

TEST_P(GamesService, AchievementsUnlockOnceAndIncrementsAddUpToTheirTotal) {
  std::string token = SignIn("install-achiever");
  json unlock = Json(Post("/v1/achievements/achievement_slap/unlock", json::object(), token));
  EXPECT_TRUE(unlock["unlocked"].get<bool>());
  EXPECT_TRUE(unlock["newlyUnlocked"].get<bool>());
  EXPECT_FALSE(Json(Post("/v1/achievements/achievement_slap/unlock", json::object(), token))["newlyUnlocked"].get<bool>());

  const std::string inc = "/v1/achievements/achievement_long_time_slapper/increment";
  struct Step {
    int steps;
    int current;
    bool unlocked, newly;
  };
  // The count is capped at the total: 3 + 4 = 7, then 7 + 5 = 12 is held at 10 and unlocks. The
  // last step changes nothing and must not report the unlock a second time.
  const Step steps[] = {{3, 3, false, false}, {4, 7, false, false}, {5, 10, true, true}, {1, 10, true, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.steps);
    json r = Json(Post(inc, {{"steps", s.steps}}, token));
    EXPECT_EQ(r["currentSteps"], s.current);
    EXPECT_EQ(r["totalSteps"], 10);
    EXPECT_EQ(r["unlocked"], s.unlocked);
    EXPECT_EQ(r["newlyUnlocked"], s.newly);
  }
  struct Refusal {
    std::string path;
    json body;
    int status;
  };
  // The first case increments an achievement that has no steps to count, which is 422 like a step
  // count below one. A string in place of a number is 400.
  const Refusal refusals[] = {
      {"/v1/achievements/achievement_slap/increment", {{"steps", 1}}, 422},
      {inc, {{"steps", 0}}, 422},
      {inc, {{"steps", -5}}, 422},
      {inc, {{"steps", "1"}}, 400},
      {"/v1/achievements/achievement_unknown/unlock", json::object(), 404},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(Post(r.path, r.body, token)->status, r.status) << r.path << r.body;

  // A second player shows that progress is kept per player, and that achievements without any
  // progress are still listed, locked and with a null unlock time.
  std::string other = SignIn("install-newcomer");
  ASSERT_EQ(Post(inc, {{"steps", 2}}, other)->status, 200);
  json list = Json(Get("/v1/me/achievements", other))["achievements"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["id"], "achievement_slap");
  EXPECT_FALSE(list[0]["unlocked"].get<bool>());
  EXPECT_TRUE(list[0]["unlockedAt"].is_null());
  EXPECT_EQ(list[1]["currentSteps"], 2);
  // This test does not advance the clock, so the unlock time stored earlier still equals the
  // current time.
  EXPECT_EQ(Json(Get("/v1/me/achievements", token))["achievements"][1]["unlockedAt"], now.load());

  json definitions = Json(Get("/v1/achievements"))["achievements"];
  EXPECT_EQ(definitions[0]["name"], "Slap!");
  // The icon is an absolute address on the running server, so the expected text takes the port
  // from it.
  EXPECT_EQ(definitions[0]["icon"], "http://127.0.0.1:" + std::to_string(server->port()) + "/content/achievements/slap.png");
  EXPECT_EQ(definitions[1]["totalSteps"], 10);
}

TEST_P(GamesService, WritesBeyondAnInstallationsRateAreRefusedUntilTimeRefillsIt) {
  // SetUp has already started a server with the default options; it has to go before one with a
  // small write budget takes its place.
  server.reset();
  auto o = Options();
  o.writeBurst = 3;
  o.writesPerSecond = 0.5;
  Start(o);
  std::string token = SignIn("install-busy");
  std::string other = SignIn("install-calm");
  // Spends the whole burst with scores 0, 1 and 2, which leaves 2 as the best. The refused 99
  // would have beaten it, so the read further down shows that it was not stored.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post(kEvade + "/scores", {{"score", i}}, token)->status, 200);
  auto refused = Post(kEvade + "/scores", {{"score", 99}}, token);
  EXPECT_EQ(refused->status, 429);
  // The bucket is empty and gains half a write each second, so a whole write takes 1 / 0.5 = 2
  // seconds. Advancing by exactly that long is enough for the last post.
  EXPECT_EQ(refused->get_header_value("Retry-After"), "2");
  EXPECT_EQ(Json(Get(kEvade, token))["me"]["score"], 2);  // the refused post changed nothing
  EXPECT_EQ(Post(kEvade + "/scores", {{"score", 5}}, other)->status, 200);  // others are not held up
  Advance(2);
  EXPECT_EQ(Post(kEvade + "/scores", {{"score", 99}}, token)->status, 200);
}

// Covers a sign-in, a write, a read and a refused sign-in. The refused one matters because its
// wrong secret must stay out of the log as well.
TEST_P(GamesService, NoTokenOrSecretEverReachesTheLog) {
  std::string token = SignIn("install-quiet");
  Post(kEvade + "/scores", {{"score", 7}}, token);
  Get(kEvade, token);
  Post("/v1/sign-in", {{"installation", "install-quiet"}, {"secret", SecretOf("wrong")}});
  auto lines = Logged();
  // With no lines the loop below would pass without checking anything.
  ASSERT_FALSE(lines.empty());  // the access log is on
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find(SecretOf("install-quiet")), std::string::npos) << line;
    EXPECT_EQ(line.find(SecretOf("wrong")), std::string::npos) << line;
  }
}

// The fixture takes the database name as its parameter, so every test above runs once for each of
// the two.
INSTANTIATE_TEST_SUITE_P(Databases, GamesService, ::testing::Values("sqlite", "postgres"), test::DatabaseName);

}  // namespace
}  // namespace vz
