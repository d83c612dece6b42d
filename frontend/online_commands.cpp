/*
 * Registers script commands that drive the online features and check what the games service holds.
 * Each handler checks its words first, then acts, and returns an empty string on success or a
 * message saying what went wrong. The expect- commands ask the service and run frames until it
 * answers; the others call PlayGamesController or WebClient and return at once.
 */
#include "frontend/online_commands.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "frontend/script_runner.h"
#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/engine/service.h"
#include "platform/net/web_client.h"
#include "platform/services/games_service.h"

namespace vz {
namespace {

// The service's answers come within frames; a script that waits longer is told so.
constexpr long kAnswerFrames = 600;

std::optional<long long> Integer(const std::string& word) {
  long long value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the whole word: "12x" stops at the x and gives nothing. An empty word or
  // a value too large for long long sets the error instead, and a leading plus sign is not
  // accepted.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// A board by the game's short name or by its identifier.
std::string BoardId(const std::string& word) {
  if (word == "evade") return GPGSIds::leaderboard_slappers_hall_of_fame;
  if (word == "puzzle") return GPGSIds::leaderboard_slappers_puzzle_solvers;
  if (word == "quiz") return GPGSIds::leaderboard_slappers_quiz_records;
  // Other words pass through as identifiers. The post-score and show-leaderboard commands then
  // accept just the three boards above, while expect-score asks the service about whatever it was
  // given.
  return word;
}

// Runs frames until the service has answered a load; the answer, or nothing after the wait.
template <class Answer, class Load>
std::optional<Answer> Await(ScriptRunner& runner, Load load) {
  // The answer is shared with the callback because the service may call it after the wait has run
  // out and this function has returned; a reference to a local would dangle by then.
  auto answer = std::make_shared<std::optional<Answer>>();
  load([answer](Answer a) { *answer = std::move(a); });
  // The answer is checked before each frame, so a load that calls back at once costs no frames,
  // and one that arrives during the last frame is still returned.
  for (long i = 0; i < kAnswerFrames && !*answer; ++i) runner.RunFrames(1);
  return *answer;
}

}  // namespace

void AddOnlineCommands(ScriptRunner& runner) {
  // As an unplugged cable: every request fails at once, and so does the connectivity probe.
  runner.AddCommand("network", [](const ScriptRunner::Words& w) -> std::string {
    if (w.size() != 2 || (w[1] != "off" && w[1] != "on")) return "usage: network off|on";
    WebClient* web = Service<WebClient>::Get();
    if (!web) return "no web client is running";
    web->SetNetworkEnabled(w[1] == "on");
    return {};
  });

  // This installation's progress as the games service holds it.
  runner.AddCommand("expect-achievement", [&runner](const ScriptRunner::Words& w) -> std::string {
    // Left empty for "unlocked" as well as for a bad word; the next line tells the two apart, and
    // further down an empty value selects the unlocked check.
    std::optional<long long> steps = w.size() == 3 ? Integer(w[2]) : std::nullopt;
    if (w.size() != 3 || (w[2] != "unlocked" && !steps)) return "usage: expect-achievement ID unlocked|STEPS";
    GamesService* games = Service<GamesService>::Get();
    if (!games) return "no games service is running";
    auto list = Await<AchievementList>(runner, [games](auto done) { games->LoadAchievements(done); });
    // Nothing here means the wait ran out. A load that failed does answer, with loaded false and
    // an error text, so the two get different messages.
    if (!list) return "the games service did not answer";
    if (!list->loaded) return "the games service cannot be reached: " + list->error;
    if (!list->signedIn) return "not signed in to the games service";
    for (const AchievementState& a : list->achievements) {
      if (a.id != w[1]) continue;
      std::string actual = std::to_string(a.currentSteps) + " steps" + (a.unlocked ? ", unlocked" : ", locked");
      // A number is compared with the steps alone and must match exactly: for 5, an achievement at
      // 5 steps passes even while locked, and one at 6 fails.
      if (steps ? a.currentSteps == *steps : a.unlocked) return {};
      return w[1] + " is " + actual + ", not " + (steps ? std::to_string(*steps) + " steps" : "unlocked");
    }
    return "the games service has no achievement " + w[1];
  });

  // What the games' buttons do: post a score to a board, open the service's screens.
  runner.AddCommand("post-score", [](const ScriptRunner::Words& w) -> std::string {
    std::optional<long long> score = w.size() == 3 ? Integer(w[2]) : std::nullopt;
    const std::string board = w.size() == 3 ? BoardId(w[1]) : "";
    // The score is parsed only when there are three words, so this one test covers a wrong word
    // count too, and w[1] below is known to exist.
    if (!score) return "usage: post-score BOARD N";
    if (board == GPGSIds::leaderboard_slappers_hall_of_fame) PlayGamesController::PostToLeaderboard(*score);
    else if (board == GPGSIds::leaderboard_slappers_puzzle_solvers) PlayGamesController::PostToLeaderboardPuzzle(*score);
    else if (board == GPGSIds::leaderboard_slappers_quiz_records) PlayGamesController::PostToLeaderboardQuiz(*score);
    else return "post-score: no board " + w[1];
    // No frames are run here: success means the call was made, not that the service has taken the
    // score. A script checks that with expect-score.
    return {};
  });
  runner.AddCommand("unlock-achievement", [](const ScriptRunner::Words& w) -> std::string {
    if (w.size() != 2) return "usage: unlock-achievement ID";
    PlayGamesController::UnlockAchievement(w[1]);
    return {};
  });
  runner.AddCommand("increment-achievement", [](const ScriptRunner::Words& w) -> std::string {
    std::optional<long long> steps = w.size() == 3 ? Integer(w[2]) : std::nullopt;
    // The upper limit also keeps the cast to int below from losing digits.
    if (!steps || *steps < 1 || *steps > 1000000) return "usage: increment-achievement ID STEPS";
    PlayGamesController::IncrementAchievement(w[1], static_cast<int>(*steps));
    return {};
  });
  runner.AddCommand("show-leaderboard", [](const ScriptRunner::Words& w) -> std::string {
    const std::string board = w.size() == 2 ? BoardId(w[1]) : "";
    if (board == GPGSIds::leaderboard_slappers_hall_of_fame) PlayGamesController::ShowLeaderboardUI();
    else if (board == GPGSIds::leaderboard_slappers_puzzle_solvers) PlayGamesController::ShowLeaderboardUIPuzzle();
    else if (board == GPGSIds::leaderboard_slappers_quiz_records) PlayGamesController::ShowLeaderboardUIQuiz();
    else return "usage: show-leaderboard BOARD";
    return {};
  });
  runner.AddCommand("show-achievements", [](const ScriptRunner::Words& w) -> std::string {
    if (w.size() != 1) return "usage: show-achievements";
    PlayGamesController::ShowAchievementsUI();
    return {};
  });

  // The player's best on a board, or "none".
  runner.AddCommand("expect-score", [&runner](const ScriptRunner::Words& w) -> std::string {
    std::optional<long long> score = w.size() == 3 ? Integer(w[2]) : std::nullopt;
    if (w.size() != 3 || (w[2] != "none" && !score)) return "usage: expect-score BOARD N|none";
    const std::string board = BoardId(w[1]);
    GamesService* games = Service<GamesService>::Get();
    if (!games) return "no games service is running";
    // Runs frames from inside a command, which is why the runner is captured.
    auto page = Await<LeaderboardPage>(runner, [games, &board](auto done) { games->LoadLeaderboard(board, 1, done); });
    if (!page) return "the games service did not answer";
    if (!page->loaded) return "the games service cannot be reached: " + page->error;
    // A player without an entry reads as "none", the same word the script uses, so one text
    // comparison covers both forms.
    std::string actual = page->player ? std::to_string(page->player->score) : "none";
    if (actual == w[2]) return {};
    return "the best on " + w[1] + " is " + actual + ", not " + w[2];
  });
}

}  // namespace vz
