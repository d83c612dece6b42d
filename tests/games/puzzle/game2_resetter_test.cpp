/*
 * Checks what the resetter allows before and after the start, and how the guess total is posted.
 * Once the game runs, the skin button is locked and the restart button opens. Posting reads the
 * static count of Game2Controller, and showing the leaderboard also loads the puzzle again.
 */
#include "games/puzzle/game2_resetter.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "tests/games/puzzle/puzzle_fixture.h"

namespace vz {
namespace {

using test::PuzzleFixture;

TEST(Game2Resetter, TheBackCanChangeBeforeTheStartAndTheGameRestartOnlyAfter) {
  PuzzleFixture f;
  EXPECT_FALSE(f.restartButton->interactable);
  EXPECT_TRUE(f.skinButton->interactable);
  f.Tap(f.restartButton->gameObject());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game2") << "nothing to restart yet";
  f.Tap(*f.startButton);
  // The buttons change over in the frame after the start, so one frame has to pass before they are
  // read.
  f.t.Frame();
  EXPECT_TRUE(f.restartButton->interactable);
  EXPECT_FALSE(f.skinButton->interactable);
  f.Tap(f.skinButton->gameObject());
  EXPECT_EQ(f.record->skin2, 0) << "the skin is fixed once the game runs";
  f.resetter->isGameStarted = false;
  f.resetter->TriggerStart();
  EXPECT_TRUE(f.resetter->isGameStarted);
}

TEST(Game2Resetter, PostingSendsTheGuessTotalAndAsksForAnInterstitialOnlyUpTo35) {
  struct Case {
    int guesses;
    bool interstitial;
  };
  // The limit of 35 is included: 35 asks for an interstitial and 36 does not. The score itself is
  // posted in all three cases.
  for (const Case c : {Case{20, true}, Case{35, true}, Case{36, false}}) {
    SCOPED_TRACE(c.guesses);
    PuzzleFixture f;
    int interstitials = 0;
    f.resetter->showInterstitial = [&] { ++interstitials; };
    Log::Clear();
    Game2Controller::countGuesses = c.guesses;
    f.resetter->OnButtonPostToLeaderboardPuzzle();
    EXPECT_TRUE(Log::Contains("Posting score to puzzle leaderboard"));
    ASSERT_EQ(f.games.requests.size(), 1u);
    EXPECT_EQ(f.games.requests[0].kind, "score");
    EXPECT_EQ(f.games.requests[0].id, "leaderboard_slappers_puzzle_solvers");
    EXPECT_EQ(f.games.requests[0].amount, c.guesses);
    EXPECT_EQ(interstitials, c.interstitial ? 1 : 0);

    // Without a handler the same limit applies, and the request is written to the log in place of
    // the call.
    f.resetter->showInterstitial = nullptr;
    Log::Clear();
    f.resetter->OnButtonPostToLeaderboardPuzzle();
    EXPECT_EQ(Log::Contains("Interstitial requested after the puzzle score"), c.interstitial)
        << "no ad component: the request is logged";
  }
}

TEST(Game2Resetter, ShowingTheLeaderboardRestartsThePuzzle) {
  PuzzleFixture f;
  Log::Clear();
  f.resetter->OnButtonShowLeaderboardPuzzle();
  EXPECT_TRUE(Log::Contains("Showing puzzle leaderboard"));
  EXPECT_TRUE(Log::Contains("Leaderboard screen requested: leaderboard_slappers_puzzle_solvers"));
  // The scene is replaced with the next frame, not within the call.
  f.t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen 3");
}

}  // namespace
}  // namespace vz
