/*
 * Plays the card game through its three levels of 8, 12 and 20 cards, using taps and simulated
 * waits, and checks dealing, turns, guess counting, end results and the locked card back. A turn
 * takes two taps and then a timed check, during which further taps are ignored.
 * Game2Controller::countGuesses is static and shared by the levels, and level 1 sets it to zero
 * when it starts. Tests that need a certain total therefore write it after the fixture has been
 * built.
 */
#include "games/puzzle/game2_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "platform/engine/log.h"
#include "tests/games/puzzle/puzzle_fixture.h"
#include "tests/platform/system/recording_haptics.h"

namespace vz {
namespace {

using test::PuzzleFixture;

const Sprite kBack0 = Sprite::FromFile("Puzzle/back0.png");

// The left-over 9 shows that level 1 clears the stored count as well as the static one.
TEST(Game2Controller, EachLevelDealsItsFirstFacesTwiceOntoItsOwnCardsAndLevelOneStartsAtZero) {
  PuzzleFixture f([](PlayerPrefsManager& r) { r.tempPuzzleScore = 9; });  // left over from a game cut short
  EXPECT_EQ(f.record->tempPuzzleScore, 0) << "level 1 starts the count afresh";
  EXPECT_EQ(Game2Controller::countGuesses, 0);
  f.Tap(*f.startButton);
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(f.ActiveLevel(), level);
    Game2Controller& c = f.Level(level);
    const int cards = PuzzleFixture::kLevelCards[level];
    ASSERT_EQ(c.btns.size(), static_cast<std::size_t>(cards)) << "only this level's cards";
    for (int i = 0; i < cards; ++i) EXPECT_EQ(c.btns[static_cast<std::size_t>(i)]->gameObject().name, std::to_string(i));
    ASSERT_EQ(c.gamePuzzles.size(), static_cast<std::size_t>(cards));
    // Each face lies on two cards, so a level of 8 cards needs 4 correct guesses.
    EXPECT_EQ(c.gameGuesses, cards / 2);
    std::map<std::string, int> count;
    for (const Sprite& face : c.gamePuzzles) ++count[face.name];
    EXPECT_EQ(count.size(), static_cast<std::size_t>(cards / 2));
    // A level uses the faces from face0 upwards, as many as it has pairs: level 1 takes face0 to
    // face3. Together with the size check above, this leaves no room for another face.
    for (int i = 0; i < cards / 2; ++i) EXPECT_EQ(count["face" + std::to_string(i)], 2) << "face " << i;
    for (int i = 0; i < cards; ++i) EXPECT_EQ(f.CardImage(level, i).sprite, kBack0) << "dealt face down";
    // Finishing this level is what makes the next one active, which the next pass of the loop
    // relies on.
    f.PlayLevel(level);
  }
}

TEST(Game2Controller, TheSameSeedDealsTheSameAndAnotherSeedDealsOtherwise) {
  // Builds a whole puzzle for each seed and returns the face names in card order. The names are
  // copied out because the fixture ends with the call.
  auto deal = [](std::uint64_t seed) {
    PuzzleFixture f({}, seed);
    std::vector<std::string> names;
    for (const Sprite& face : f.Level(0).gamePuzzles) names.push_back(face.name);
    return names;
  };
  EXPECT_EQ(deal(3), deal(3));
  EXPECT_NE(deal(3), deal(4));
}

// Every order of three items equally often: drawing j from the whole list instead of from i on
// would favour some orders by a quarter.
TEST(Game2Controller, TheShuffleGivesEveryOrderEquallyOften) {
  test::TestEngine t;
  // A fixed seed gives the same counts on each run, so this statistical check cannot fail by
  // chance now and then.
  Random::InitState(11);
  std::map<std::string, int> orders;
  constexpr int kShuffles = 60000;
  for (int n = 0; n < kShuffles; ++n) {
    std::vector<Sprite> list = {Sprite::FromFile("a.png"), Sprite::FromFile("b.png"), Sprite::FromFile("c.png")};
    Game2Controller::Shuffle(list);
    orders[list[0].name + list[1].name + list[2].name]++;
  }
  ASSERT_EQ(orders.size(), 6u);
  // Each order is expected 10000 times, give or take 500. Drawing from the whole list would give 4
  // or 5 chances in 27, about 8889 or 11111 times, well outside that margin.
  for (const auto& [order, times] : orders) EXPECT_NEAR(times, kShuffles / 6, kShuffles / 6 * 0.05) << order;
}

TEST(Game2Controller, ATurnShowsTwoFacesCountsOneGuessAndIgnoresTapsWhileItIsChecked) {
  PuzzleFixture f;
  f.Tap(*f.startButton);
  auto [a, b] = f.Mismatch(0);
  // Finds a third card that is neither a nor b: 1 if it is free, otherwise 2, otherwise 3. With a
  // = 1 and b = 2 the result is 3.
  const int c = a == 1 || b == 1 ? (a == 2 || b == 2 ? 3 : 2) : 1;
  f.TapCard(0, a);
  EXPECT_TRUE(f.Level(0).firstGuess);
  EXPECT_EQ(f.CardImage(0, a).sprite, f.Level(0).gamePuzzles[static_cast<std::size_t>(a)]) << "its face shows";
  EXPECT_EQ(Game2Controller::countGuesses, 0) << "one card is no guess yet";
  f.TapCard(0, b);
  EXPECT_EQ(Game2Controller::countGuesses, 1);
  EXPECT_EQ(f.CardImage(0, b).sprite, f.Level(0).gamePuzzles[static_cast<std::size_t>(b)]);
  // The waits add up to 0.5, 0.95 and 1.05 s after the second tap, so the turn is looked at during
  // the check, just before its end and just after it.
  f.Wait(0.5);
  f.TapCard(0, c);  // during the one-second check
  EXPECT_EQ(f.CardImage(0, c).sprite, kBack0) << "ignored";
  EXPECT_EQ(Game2Controller::countGuesses, 1);
  f.Wait(0.45);
  EXPECT_NE(f.CardImage(0, a).sprite, kBack0) << "still shown just before the second is up";
  f.Wait(0.1);
  EXPECT_EQ(f.CardImage(0, a).sprite, kBack0) << "a wrong pair turns back";
  EXPECT_EQ(f.CardImage(0, b).sprite, kBack0);
  EXPECT_FALSE(f.Level(0).firstGuess);
  EXPECT_FALSE(f.Level(0).secondGuess);
  // After a wrong pair the cards stay playable, unlike those of a match.
  EXPECT_TRUE(f.Level(0).btns[static_cast<std::size_t>(a)]->interactable);
}

TEST(Game2Controller, AMatchFadesOutAndItsCardsTakeNoMoreTaps) {
  test::RecordingHaptics haptics;
  PuzzleFixture f;
  f.Tap(*f.startButton);
  // Takes the card positions of the first face in the map. Which face that is does not matter, as
  // any pair will do.
  std::vector<int> pair = f.Pairs(0).begin()->second;
  f.TapCard(0, pair[0]);
  f.TapCard(0, pair[1]);
  EXPECT_TRUE(haptics.calls.empty());
  f.Wait(1.05);
  EXPECT_EQ(haptics.calls, (std::vector<std::string>{"pop"})) << "a found pair pops once it is checked";
  for (int p : pair) {
    EXPECT_FALSE(f.Level(0).btns[static_cast<std::size_t>(p)]->interactable);
    // A matched card keeps its object and becomes fully transparent, so the card indices of the
    // level do not shift.
    EXPECT_EQ(f.CardImage(0, p).color, Color::Clear());
  }
  EXPECT_EQ(f.Level(0).countCorrectGuesses, 1);
  f.TapCard(0, pair[0]);
  EXPECT_FALSE(f.Level(0).firstGuess) << "a matched card swallows its tap";
  EXPECT_EQ(Game2Controller::countGuesses, 1);
}

// A card tapped twice has the same face both times, so comparing faces alone would take it for a
// pair. It is handled apart: no guess is counted, and the card turns back and can be played again.
TEST(Game2Controller, TheSameCardTwiceTurnsBackAfterHalfASecondWithoutAGuess) {
  PuzzleFixture f;
  f.Tap(*f.startButton);
  f.TapCard(0, 0);
  f.TapCard(0, 0);
  EXPECT_TRUE(f.Level(0).secondGuess);
  f.TapCard(0, 1);
  EXPECT_EQ(f.CardImage(0, 1).sprite, kBack0) << "pending: ignored";
  // With the next wait this makes 0.4 and 0.55 s, on either side of the half second.
  f.Wait(0.4);
  EXPECT_NE(f.CardImage(0, 0).sprite, kBack0);
  f.Wait(0.15);
  EXPECT_EQ(f.CardImage(0, 0).sprite, kBack0);
  EXPECT_FALSE(f.Level(0).firstGuess);
  EXPECT_FALSE(f.Level(0).secondGuess);
  EXPECT_EQ(Game2Controller::countGuesses, 0);
  EXPECT_TRUE(f.Level(0).btns[0]->interactable);
}

TEST(Game2Controller, GuessesAddUpAcrossTheLevelsAndEachLevelEndsWithItsClip) {
  PuzzleFixture f;
  f.Tap(*f.startButton);
  f.PlayLevel(0, 3);
  EXPECT_EQ(f.effects, std::vector<std::string>{"cool"});
  EXPECT_EQ(f.record->tempPuzzleScore, 7) << "three wrong and four pairs";
  ASSERT_EQ(f.ActiveLevel(), 1);
  EXPECT_FALSE(f.Level(0).gameObject().activeSelf());
  EXPECT_EQ(Game2Controller::countGuesses, 7) << "level 2 carries the count on";
  // Two wrong guesses and six pairs raise the total from 7 to 15; level 3 then adds one wrong
  // guess and ten pairs, which gives 26.
  f.PlayLevel(1, 2);
  EXPECT_EQ(f.effects, (std::vector<std::string>{"cool", "easy"}));
  EXPECT_EQ(f.record->tempPuzzleScore, 15);
  ASSERT_EQ(f.ActiveLevel(), 2);
  EXPECT_FALSE(f.gameOver->activeSelf());
  f.PlayLevel(2, 1);
  EXPECT_EQ(f.effects, (std::vector<std::string>{"cool", "easy", "epico"}));
  EXPECT_TRUE(f.gameOver->activeSelf());
  EXPECT_EQ(f.currentScore->text, "Number of guesses: 26");
  EXPECT_EQ(f.bestScore->text, "Lowest ever: 26");
  // The record starts without a best score, and a stored 0 counts as none yet. Otherwise 26 could
  // never replace it, since fewer guesses are better.
  EXPECT_EQ(f.record->puzzleBestScore, 26);
  EXPECT_EQ(f.record->puzzleTimesPlayed, 1);
}

// The end of a game by its guess total and the games finished before it.
TEST(Game2Controller, TheEndOfAGameRecordsItsBestAndItsUnlocks) {
  struct Case {
    const char* name;
    int guesses, playedBefore, bestBefore;
    int best;
    bool fun, megalovania, bassGuy;
    std::vector<std::string> achievements;
  };
  // Fewer guesses are better: 35 or less unlocks megalovania and 45 or less unlocks fun, so a game
  // of 35 brings both. The bass guy depends on finished games alone and comes with the fifth, even
  // after 80 guesses. From then on its achievement is reported first, ahead of those for the
  // score.
  const Case cases[] = {
      {"perfect first game", 20, 0, 0, 20, true, true, false,
       {"achievement_seasoned_puzzle_slapper", "achievement_a_pair_of_ace_basses"}},
      {"exactly 35", 35, 1, 30, 30, true, true, false,
       {"achievement_seasoned_puzzle_slapper", "achievement_a_pair_of_ace_basses"}},
      {"36", 36, 1, 40, 36, true, false, false, {"achievement_seasoned_puzzle_slapper"}},
      {"exactly 45", 45, 2, 0, 45, true, false, false, {"achievement_seasoned_puzzle_slapper"}},
      {"46", 46, 3, 50, 46, false, false, false, {}},
      {"the fifth game, a poor one", 80, 4, 22, 22, false, false, true, {"achievement_repeating_puzzler"}},
      {"the sixth, a fine one", 21, 5, 22, 21, true, true, true,
       {"achievement_repeating_puzzler", "achievement_seasoned_puzzle_slapper", "achievement_a_pair_of_ace_basses"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PuzzleFixture f([&](PlayerPrefsManager& r) {
      r.puzzleTimesPlayed = c.playedBefore;
      r.puzzleBestScore = c.bestBefore;
    });
    f.Tap(*f.startButton);
    // The last pair of the last level, after `guesses` in all.
    Game2Controller& last = f.Level(2);
    // Level 3 has not been played here, so its state is filled in by hand: 20 cards, 10 pairs, 9
    // of them found. The call below stands for the tenth and ends the game.
    last.gamePuzzles.resize(20);
    last.gameGuesses = 10;
    last.countCorrectGuesses = 9;
    Game2Controller::countGuesses = c.guesses;
    last.CheckIfTheGameIsFinished();
    EXPECT_TRUE(f.gameOver->activeSelf());
    EXPECT_EQ(f.currentScore->text, "Number of guesses: " + std::to_string(c.guesses));
    EXPECT_EQ(f.bestScore->text, "Lowest ever: " + std::to_string(c.best));
    EXPECT_EQ(f.record->puzzleBestScore, c.best);
    EXPECT_EQ(f.record->puzzleTimesPlayed, c.playedBefore + 1);
    EXPECT_EQ(f.record->unlockedRememberToHaveFun, c.fun);
    EXPECT_EQ(f.record->unlockedMegalovania, c.megalovania);
    EXPECT_EQ(f.record->unlockedBassGuy, c.bassGuy);
    std::vector<std::string> reported;
    for (const auto& request : f.games.requests) {
      EXPECT_EQ(request.kind, "unlock");
      reported.push_back(request.id);
    }
    // Compares the order as well as the contents, and an empty list means that nothing may be
    // reported.
    EXPECT_EQ(reported, c.achievements);
  }
}

TEST(Game2Controller, AWholeGameByTapsEndsOnTheEndPanel) {
  PuzzleFixture f;
  f.StartAndPlayWholeGame();
  EXPECT_TRUE(f.gameOver->activeSelf());
  // The lowest possible total, one guess for each of the 4 + 6 + 10 pairs.
  EXPECT_EQ(f.currentScore->text, "Number of guesses: 20");
  EXPECT_TRUE(f.record->unlockedMegalovania);
  EXPECT_FALSE(f.record->unlockedBassGuy) << "only the fifth finished game brings it";
}

TEST(Game2Controller, TheLockedBackShowsThePadlockAndItsStartAsksForAVideoInstead) {
  PuzzleFixture f([](PlayerPrefsManager& r) { r.skin2 = 2; });
  EXPECT_TRUE(f.startLocked->activeSelf());
  EXPECT_FALSE(f.startText->activeSelf());
  EXPECT_FLOAT_EQ(f.startButton->GetComponent<Image>()->color.a, 125.0f / 255.0f);
  EXPECT_EQ(f.CardImage(0, 0).sprite, Sprite::FromFile("Puzzle/back2.png"));
  f.Tap(*f.startButton);
  EXPECT_EQ(f.rewardRequests, 1);
  EXPECT_TRUE(f.startButton->activeSelf()) << "the game does not start";
  EXPECT_FALSE(f.resetter->isGameStarted);

  // The reward sets the flag and refreshes the level's buttons: the caption comes back.
  f.record->unlocked4 = true;
  // Setting the flag changes nothing on screen by itself; GetButtons reads the record again and
  // updates padlock, caption and button colour.
  f.Level(0).GetButtons();
  EXPECT_FALSE(f.startLocked->activeSelf());
  EXPECT_TRUE(f.startText->activeSelf());
  // When unlocked, the button's image is fully transparent and the caption alone is seen. The
  // locked state has it partly visible.
  EXPECT_FLOAT_EQ(f.startButton->GetComponent<Image>()->color.a, 0.0f);
  f.Tap(*f.startButton);
  EXPECT_FALSE(f.startButton->activeSelf());
  EXPECT_TRUE(f.resetter->isGameStarted);

  f.Level(0).showRewardVideo = nullptr;
  // The record already says unlocked, yet StartGame asks for the video again. It goes by whether
  // the padlock is showing, so the padlock and the record have to be kept in step.
  f.startLocked->SetActive(true);
  Log::Clear();
  f.Level(0).StartGame();
  EXPECT_TRUE(Log::Contains("Rewarded video requested for the locked card back")) << "no ad component: logged";
}

TEST(Game2Controller, TheStartButtonIsRefreshedAtTheStartOnlyWhenNoGuessIsCarried) {
  // A skin locked in the record, and a count carried into the scene: the start keeps its layout.
  PuzzleFixture f([](PlayerPrefsManager& r) {
    // The carried count of 5 is still there when the start button would be refreshed, so that step
    // is passed over and the padlock stays hidden despite the locked skin.
    r.skin2 = 2;
    r.tempPuzzleScore = 5;
  });
  EXPECT_FALSE(f.startLocked->activeSelf()) << "left as the layout has it";
  EXPECT_TRUE(f.startText->activeSelf());
  EXPECT_EQ(f.CardImage(0, 0).sprite, Sprite::FromFile("Puzzle/back2.png")) << "the backs are painted all the same";
  f.manager->ChangeSkin();  // 2 -> 0, and level 1 zeroed the count at its start
  EXPECT_EQ(f.CardImage(0, 0).sprite, kBack0);
  EXPECT_FALSE(f.startLocked->activeSelf());
}

}  // namespace
}  // namespace vz
