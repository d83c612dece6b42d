/*
 * Plays the evade scene in simulated time, from the waiting start screen through waves, coins and
 * levels to victory or game over. A test usually begins with StartRun, writes Main::scoreint to
 * jump to the stage it needs, and lets t.Frame or t.Run carry the change through the scene. Score,
 * level and level flags are static members of Main, while panels, sounds, haptics, record and
 * service requests are read through the fixture. Objects placed at the character's position make
 * contact in the next frame, and destroyed objects are looked for one frame later.
 */
#include "games/evade/main.h"

#include <gtest/gtest.h>

#include "online/gpgs_ids.h"
#include "tests/games/evade/evade_fixture.h"

namespace vz {
namespace {

using EvadeRun = test::EvadeTest;

// The timers are already scheduled with the scene, so waiting for a run means that their ticks
// pass without effect, not that the timers are absent.
TEST_F(EvadeRun, TheSceneStartsOnTheStartScreenWithTheStoredSkinAndTimersThatWaitForARun) {
  EXPECT_FALSE(game->isGameStarted);
  EXPECT_EQ(Main::scoreint, 0);
  EXPECT_EQ(Main::currentlevel, 1);
  for (const char* timer : {"Level1", "Level2", "Level3", "Level4", "Coins"}) EXPECT_TRUE(game->IsInvoking(timer)) << timer;
  EXPECT_TRUE(Shown("ui/joystick"));
  EXPECT_TRUE(Shown("player/playerImage0"));
  EXPECT_FALSE(Shown("player/playerImage1"));
  // Ten seconds span the coin ticks at 0 and 9 s and the Level1 ticks at 3, 6 and 9 s, so each of
  // these has had its chance to score or spawn.
  t.Run(10);
  EXPECT_EQ(Main::scoreint, 0) << "no points before the first press";
  EXPECT_TRUE(Named("enemy(Clone)").empty());
  EXPECT_TRUE(Named("coin(Clone)").empty());
}

TEST_F(EvadeRun, ThePressStartsTheRunWhoseTimersScoreAndSendWavesAndCoins) {
  StartRun();
  EXPECT_TRUE(game->isGameStarted);
  EXPECT_TRUE(Shown("ui/score"));
  EXPECT_EQ(stick->camdistance, Joystick::kPlayDistance);
  t.Frame();
  // The timers started with the scene: the coin tick at 0 s has passed, the next comes at 9 s.
  EXPECT_TRUE(Named("coin(Clone)").empty());
  t.Run(3.0);  // the tick at 3 s: a wave and a point
  EXPECT_EQ(Main::scoreint, 1);
  auto picks = Named("enemy(Clone)");
  ASSERT_EQ(picks.size(), 4u) << "one wave of four";
  const Vec3 a = picks[0]->transform.position, b = picks[1]->transform.position, c = picks[2]->transform.position,
             d = picks[3]->transform.position;
  EXPECT_EQ(picks[0]->tag, "Enemy");
  // In their order: from +z, +x, -z, -x, each somewhere along its side, and already flying in.
  EXPECT_NEAR(a.z, 27, 0.1f);
  // The tolerance leaves room for the little way flown since the tick: at 2 units a second, 0.1 is
  // a twentieth of a second of flight.
  EXPECT_NEAR(b.x, 27, 0.1f);
  EXPECT_NEAR(c.z, -27, 0.1f);
  EXPECT_NEAR(d.x, -27, 0.1f);
  for (Vec3 p : {a, b, c, d}) EXPECT_FLOAT_EQ(p.y, 11);
  // The coordinate along the side varies from pick to pick, so it is held to a range of 6 around
  // the middle instead of a value.
  EXPECT_LE(std::abs(a.x), 6);
  EXPECT_LE(std::abs(b.z), 6);
  // This adds the ticks at 6 and 9 s: the score goes from 1 to 3 and the picks from 4 to 12. None
  // has left yet, as crossing the field takes about 28 s.
  t.Run(6.0);
  EXPECT_EQ(Main::scoreint, 3);
  EXPECT_EQ(Named("enemy(Clone)").size(), 12u);
  auto coins = Named("coin(Clone)");
  ASSERT_EQ(coins.size(), 1u) << "the tick at 9 s";
  Vec3 at = coins[0]->transform.position;
  EXPECT_FLOAT_EQ(at.y, 11.15f);
  EXPECT_LE(std::abs(at.x), 3.8f);
  EXPECT_LE(std::abs(at.z), 5);
  EXPECT_TRUE(game->isCoinInstance);
  // The rotation is copied before the frame, so the angle measured is one frame's turn, 2 degrees.
  Quaternion before = coins[0]->transform.rotation;
  t.Frame();
  EXPECT_NEAR(Quaternion::Angle(before, coins[0]->transform.rotation), 2, 1e-2) << "the coin spins";
  for (GameObject* pick : Named("enemy(Clone)")) Destroy(*pick);  // none reaches the character meanwhile
  // Reaches the coin tick at 18 s, nine seconds after the one that laid the coin. The coin is
  // still there, so that tick must add nothing.
  t.Run(9.0);
  EXPECT_EQ(Named("coin(Clone)").size(), 1u) << "no second coin while one lies on the field";
}

// Level and flags follow different rules. The level is worked out from the present score and can
// fall again, while a flag once set stays set for the run.
TEST_F(EvadeRun, TheScoreSetsTheLevelInTheSameFrameAndTheFlagsStay) {
  StartRun();
  struct Case {
    int score, level;
    bool flag2, flag3, flag4;
  };
  // The rows share one run, so their order matters. They stand on both sides of the limits 9, 20
  // and 57; the last drops from 99 to 12, which brings level 2 back but leaves all three flags
  // true.
  const Case cases[] = {{8, 1, false, false, false}, {9, 2, true, false, false},  {19, 2, true, false, false},
                        {20, 3, true, true, false},  {56, 3, true, true, false},  {57, 4, true, true, true},
                        {99, 4, true, true, true},   {12, 2, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Main::scoreint = c.score;
    t.Frame();
    EXPECT_EQ(Main::currentlevel, c.level);
    EXPECT_EQ(Main::levelChecker2, c.flag2);
    EXPECT_EQ(Main::levelChecker3, c.flag3);
    EXPECT_EQ(Main::levelChecker4, c.flag4);
  }
}

TEST_F(EvadeRun, EachLevelSendsItsOwnWavesAndLevelFourBringsOneHolySlap) {
  StartRun();
  Main::scoreint = 9;
  t.Frame();
  t.Run(6.0);  // Level2 ticks at 2, 4 and 6 s; Level1 only scores on level 2
  EXPECT_EQ(Named("enemy(Clone)").size(), 12u);
  // Two Level1 ticks, at 3 and 6 s, raise 9 to 11. The twelve picks come from the three Level2
  // ticks at four each, so the Level1 ticks sent none.
  EXPECT_EQ(Main::scoreint, 11);
  Main::scoreint = 57;
  t.Frame();
  // Reaching level 4 does not itself bring the slap; it has to wait for the timer.
  EXPECT_TRUE(Named("slap(Clone)").empty());
  t.Run(1.5);  // the next Level4 tick
  auto slaps = Named("slap(Clone)");
  ASSERT_EQ(slaps.size(), 1u);
  EXPECT_FLOAT_EQ(slaps[0]->transform.position.y, 11.15f);
  EXPECT_TRUE(game->wasSlapSpawned);
  t.Run(5.0);
  EXPECT_EQ(Named("slap(Clone)").size(), 1u) << "once a run";
}

// The contact is handled before the update within one frame, so the points and the victory they
// cause both show after a single t.Frame.
TEST_F(EvadeRun, ACoinAt97GivesAHundredAndTheNextFrameDeclaresVictory) {
  StartRun();
  Main::scoreint = 97;
  // The coin below is placed by hand and not by the timer, so the flag that goes with a coin on
  // the field is set by hand too. Taking the coin must clear it.
  game->isCoinInstance = true;
  // A Ref turns false once its object is destroyed, so it can still be asked about the coin after
  // the pick-up.
  Ref<GameObject> coin = Instantiate(*game->coin, game->transform().position, Quaternion::Identity());
  // This pick stands well away from the character. It takes no part in the contact and is there to
  // show that victory clears the field.
  Instantiate(*game->enemy, {20, 11, 20}, Quaternion::Identity());
  t.Frame();
  // A coin is worth five, which would make 102; the score stops at 100.
  EXPECT_EQ(Main::scoreint, 100);
  EXPECT_FALSE(game->isCoinInstance);
  EXPECT_EQ(haptics.calls, (std::vector<std::string>{"pop", "vibrate"})) << "the coin's pop, then the win's";
  EXPECT_TRUE(Shown("ui/endGamePanel")) << "the frame's update after the contact";
  EXPECT_TRUE(Shown("ui/endGameEffect"));
  EXPECT_FALSE(Shown("ui/joystick"));
  EXPECT_FALSE(game->isGameStarted);
  EXPECT_EQ(Object("ui/endGamePanel/endscore").GetComponent<Text>()->text, "Your Score: 100");
  EXPECT_EQ(record->bestScore, 100);
  EXPECT_EQ(record->unlocked2, 1);
  EXPECT_EQ(Unlocked(), (std::vector<std::string>{GPGSIds::achievement_i_am_the_king_of_bass}));
  EXPECT_EQ(LastSound(), "unbelievable");
  // Destroyed objects are gone only after a further frame, so the coin and the pick are checked
  // here and not above.
  t.Frame();
  EXPECT_FALSE(coin) << "the coin is taken";
  EXPECT_TRUE(Named("enemy(Clone)").empty()) << "the field is cleared";
}

TEST_F(EvadeRun, ACoinPlaysAReactionShowsItsPopUpForASecondAndAHalfAndScoresFive) {
  StartRun();
  Main::scoreint = 10;
  Instantiate(*game->coin, game->transform().position, Quaternion::Identity());
  t.Frame();
  EXPECT_EQ(Main::scoreint, 15);
  // Each pair holds a sound and its pop-up object. The two names differ for mind_blowing alone,
  // whose object is called mindblowing.
  const std::pair<const char*, const char*> reactions[] = {{"epic", "epic"}, {"easy", "easy"}, {"good", "good"},
                                                           {"pro", "pro"},   {"omg", "omg"},   {"mind_blowing", "mindblowing"}};
  int shown = 0;
  // Any of the six reactions may come up, so the test looks for the pop-up that is showing and
  // demands the sound belonging to it. The count afterwards proves that exactly one was shown.
  for (auto [sound, popUp] : reactions)
    if (Shown(std::string("ui/") + popUp)) {
      ++shown;
      EXPECT_EQ(LastSound(), sound);
    }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(haptics.calls, (std::vector<std::string>{"pop"}));
  // The two waits enclose the limit of 1.5 s: the pop-up is still there after 1.45 s and gone
  // after 1.55 s.
  t.Run(1.45);
  int stillShown = 0;
  for (auto [sound, popUp] : reactions) stillShown += Shown(std::string("ui/") + popUp) ? 1 : 0;
  EXPECT_EQ(stillShown, 1) << "for a second and a half";
  t.Run(0.1);
  for (auto [sound, popUp] : reactions) EXPECT_FALSE(Shown(std::string("ui/") + popUp)) << popUp;
  EXPECT_TRUE(Named("coin(Clone)").empty());
}

TEST_F(EvadeRun, APickEndsTheRunAndTheFinalScoreEarnsItsAchievements) {
  struct Case {
    int score;
    std::vector<std::string> achievements;
    int unlocked2;
  };
  // Achievements add up with the score: 40 brings the first, 55, 65 and 80 one more each, and the
  // lower ones are reported again in the same order. Scores 0 and 1 earn the noob one, and 2 to 39
  // nothing. The record's unlocked2 turns 1 from 40 on.
  const Case cases[] = {
      {0, {GPGSIds::achievement_noob}, 0},
      {1, {GPGSIds::achievement_noob}, 0},
      {2, {}, 0},
      {39, {}, 0},
      {40, {GPGSIds::achievement_pro}, 1},
      {55, {GPGSIds::achievement_pro, GPGSIds::achievement_omg}, 1},
      {64, {GPGSIds::achievement_pro, GPGSIds::achievement_omg}, 1},
      {65, {GPGSIds::achievement_pro, GPGSIds::achievement_omg, GPGSIds::achievement_unbelievable}, 1},
      {80,
       {GPGSIds::achievement_pro, GPGSIds::achievement_omg, GPGSIds::achievement_unbelievable, GPGSIds::achievement_wow},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    record->bestScore = 1000;  // no new best here
    record->unlocked2 = 0;
    // Requests and haptic calls are emptied for each row, since the comparisons below expect
    // exactly what this one run produced.
    games.requests.clear();
    haptics.calls.clear();
    StartRun();
    Main::scoreint = c.score;
    HitByPick();
    EXPECT_FALSE(game->isGameStarted);
    EXPECT_TRUE(Shown("ui/gameoverpanel"));
    EXPECT_FALSE(Shown("ui/joystick"));
    EXPECT_EQ(Unlocked(), c.achievements);
    EXPECT_EQ(record->unlocked2, c.unlocked2);
    EXPECT_EQ(LastSound(), "very_bad");
    EXPECT_EQ(haptics.calls, (std::vector<std::string>{"vibrate"}));
    EXPECT_EQ(Object("ui/gameoverpanel/yourscore").GetComponent<Text>()->text, "Your Score: " + std::to_string(c.score));
    // A finished run cannot be started again in the same scene, so the next row needs a newly
    // loaded one.
    LoadGame();
  }
}

TEST_F(EvadeRun, OnlyABetterScoreIsANewBestWhichMustBePosted) {
  struct Case {
    int best, score;
    const char* bestLine;
    bool sendShown;
  };
  // Equalling the best is not beating it: 30 against 30 keeps the restart button, while 31 shows
  // the send button in its place. A first score of 0 does not beat an empty record either.
  const Case cases[] = {{30, 31, "Your Best: 31", true}, {30, 30, "Your Best: 30", false}, {30, 12, "Your Best: 30", false},
                        {0, 0, "Your Best: 0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    record->bestScore = c.best;
    StartRun();
    Main::scoreint = c.score;
    HitByPick();
    EXPECT_EQ(record->bestScore, std::max(c.best, c.score));
    EXPECT_EQ(Object("ui/gameoverpanel/bestscore").GetComponent<Text>()->text, c.bestLine);
    EXPECT_EQ(Shown("ui/gameoverpanel/sendScoreButton"), c.sendShown);
    // Exactly one of the two buttons is shown, so a new best cannot be passed over by restarting
    // from this panel.
    EXPECT_EQ(Shown("ui/gameoverpanel/restartButton"), !c.sendShown);
    LoadGame();
  }
}

TEST_F(EvadeRun, AfterARunTheJoystickStaysHiddenWhateverTheSkinAndNothingMoreHappens) {
  for (int skin : {0, 1, 4}) {
    SCOPED_TRACE(skin);
    record->skin = skin;
    record->unlocked1 = 1;
    LoadGame();
    EXPECT_TRUE(Shown("ui/joystick"));
    StartRun();
    Main::scoreint = 5;
    HitByPick();
    // Level1 ticks every 3 s, so four seconds contain at least one tick that would raise the score
    // if the run were still on.
    t.Run(4.0);
    EXPECT_FALSE(Shown("ui/joystick"));
    EXPECT_EQ(Main::scoreint, 5) << "the timers wait for a run that cannot start";
  }
}

TEST_F(EvadeRun, TheHolySlapIsPickedUpAndWipesThePicksOnce) {
  StartRun();
  Main::scoreint = 57;
  t.Frame();
  // The three picks stand at x 20, 21 and 22, away from the character, so that the slap is the
  // only thing touched in the next frame.
  for (int i = 0; i < 3; ++i) Instantiate(*game->enemy, {20.0f + static_cast<float>(i), 11, 20}, Quaternion::Identity());
  Instantiate(*game->slap, game->transform().position, Quaternion::Identity());
  t.Frame();
  EXPECT_TRUE(game->isSlapAvailable);
  EXPECT_TRUE(Shown("ui/slapButton"));
  EXPECT_EQ(LastSound(), "slapp");
  EXPECT_EQ(haptics.calls, (std::vector<std::string>{"pop"}));
  t.Frame();
  EXPECT_TRUE(Named("slap(Clone)").empty());

  game->Slap();
  EXPECT_TRUE(Shown("ui/slapEffect"));
  EXPECT_FALSE(Shown("ui/slapButton"));
  EXPECT_EQ(LastSound(), "slap");
  EXPECT_TRUE(record->holySlapUsed);
  EXPECT_EQ(Unlocked(), (std::vector<std::string>{GPGSIds::achievement_slap}));
  // Slap gathers the picks in allEnemies, and the list still holds its three entries right after
  // the call. The objects themselves are gone after the next frame.
  EXPECT_EQ(game->allEnemies.size(), 3u);
  t.Frame();
  EXPECT_TRUE(Named("enemy(Clone)").empty());
  EXPECT_TRUE(game->isGameStarted) << "the run goes on";
}

TEST_F(EvadeRun, PicksFlyStraightInFromTheirSideAndLeaveAtTheFarBoundary) {
  struct Case {
    Vec3 start;
    int fromside, direction;
    Vec3 step;  // after one second
  };
  // The start position decides the flight: fromside 1 moves along z and 2 along x, and direction
  // gives the sign. From z = 27 the direction is -1, so one second at speed 2 changes z by -2. A
  // pick starting at no side, as at (5, 5), gets 0 for both and stays in place, though it still
  // tumbles.
  const Case cases[] = {{{3, 11, 27}, 1, -1, {0, 0, -2}},
                        {{3, 11, -27}, 1, 1, {0, 0, 2}},
                        {{27, 11, -4}, 2, -1, {-2, 0, 0}},
                        {{-27, 11, -4}, 2, 1, {2, 0, 0}},
                        {{5, 11, 5}, 0, 0, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << " " << c.start.z);
    GameObject* pick = Instantiate(*game->enemy, c.start, Quaternion::Identity());
    t.Run(1.0);
    auto* e = pick->GetComponent<enemies>();
    EXPECT_EQ(e->speed, 2);
    EXPECT_EQ(e->fromside, c.fromside);
    EXPECT_EQ(e->direction, c.direction);
    Vec3 moved = pick->transform.position - c.start;
    EXPECT_NEAR(moved.x, c.step.x, 0.05f);
    EXPECT_NEAR(moved.z, c.step.z, 0.05f);
    EXPECT_GT(Quaternion::Angle(pick->transform.rotation, Quaternion::Identity()), 10) << "it tumbles as it flies";
    Destroy(*pick);
    t.Frame();
  }
  Ref<GameObject> pick = Instantiate(*game->enemy, {0, 11, 27}, Quaternion::Identity());
  // 27.5 s at 2 units a second is 55 units, which puts the pick at z = 27 - 55 = -28. After one
  // unit more, at -29, it touches the boundary and is removed.
  t.Run(27.5);
  EXPECT_TRUE(pick) << "still short of the far boundary at -30";
  t.Run(1.5);  // 56 units from the +z side to where it meets the boundary
  EXPECT_FALSE(pick) << "gone at the boundary";
}

}  // namespace
}  // namespace vz
