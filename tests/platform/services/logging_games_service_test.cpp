/*
 * Checks that LoggingGamesService, which answers without any backend, writes one log line for each
 * request and reports success before the call returns. One table of requests and expected lines
 * covers unlocks, increments and scores, each sent once with a callback and once without.
 */
#include "platform/services/logging_games_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/log.h"

namespace vz {
namespace {

TEST(LoggingGamesServiceTest, EachRequestIsLoggedAndAnsweredWithSuccessAtOnce) {
  LoggingGamesService service;
  struct Case {
    const char* name;
    // Takes the callback as its argument, so the same request can be sent again with none.
    std::function<void(GamesService::Done)> request;
    const char* line;
  };
  const Case cases[] = {
      {"unlock", [&](auto done) { service.UnlockAchievement("achievement_repeat_offender", done); },
       "Achievement unlocked: achievement_repeat_offender"},
      {"increment", [&](auto done) { service.IncrementAchievement("achievement_true_slapper", 3, done); },
       "Achievement incremented: achievement_true_slapper by 3"},
      {"score", [&](auto done) { service.ReportScore(800, "leaderboard_slappers_quiz_records", done); },
       "Score reported: 800 to leaderboard_slappers_quiz_records"},
  };
  Log::SetEchoToStderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by the whole process; clearing it makes the counts below belong to this
    // case alone.
    Log::Clear();
    int answers = 0;
    bool succeeded = false;
    c.request([&](bool success) {
      ++answers;
      succeeded = success;
    });
    // Counted rather than flagged, so that a second answer to the same request would be noticed.
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(succeeded);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].text, c.line);
    c.request(nullptr);  // a request without a callback is still logged
    EXPECT_EQ(Log::Lines().size(), 2u);
  }
}

}  // namespace
}  // namespace vz
