// The connectivity checks, sign-in, the login button, the auto-login toggle and the tutorial of
// PlayGamesController, against a probe page on 127.0.0.1 that answers, fails, stalls or cannot be
// reached.
#include <gtest/gtest.h>

#include "online/play_games_controller.h"
#include "tests/online/online_scene.h"

namespace vz {
namespace {

using test::OnlineScene;
using Probe = OnlineScene::Probe;

// The auto-login label's two colours: the dark one is expected after a successful sign-in, the
// lighter grey one while offline.
constexpr Color kLabelAvailable = Color::Bytes(50, 50, 50, 255);
constexpr Color kLabelUnavailable = Color::Bytes(142, 142, 142, 255);

// Checks everything an unanswered probe must leave behind. The flag is held twice, in the
// controller and in the saved record, and both must read 0.
void ExpectOfflineState(OnlineScene& s) {
  PlayGamesController& c = s.c();
  EXPECT_EQ(c.isOnline, 0);
  EXPECT_EQ(s.record->isOnline, 0);
  for (auto& [button, overlay] : s.LinkGroup()) {
    SCOPED_TRACE(button->gameObject().name);
    EXPECT_TRUE(OnlineScene::OfflineLook(button));
    EXPECT_TRUE(OnlineScene::Shown(overlay));
  }
  EXPECT_TRUE(OnlineScene::OfflineLook(c.buttonAchievements));
  // Achievements has two overlays. Here just the no-internet one may show; the other appears after
  // a failed sign-in, as the offline auto-login test checks.
  EXPECT_FALSE(OnlineScene::Shown(c.buttonAchievementsOff));
  EXPECT_TRUE(OnlineScene::Shown(c.buttonAchievementsOffInternet));
  EXPECT_TRUE(OnlineScene::OfflineLook(c.buttonMainGames));
  EXPECT_TRUE(OnlineScene::Shown(c.buttonMainGamesOffInternet));
  EXPECT_TRUE(OnlineScene::OfflineLook(c.buttonMainMemes));
  EXPECT_TRUE(OnlineScene::Shown(c.buttonMainMemesOffInternet));
  EXPECT_EQ(c.textAutoLogin->color, kLabelUnavailable);
  EXPECT_FALSE(c.toggleAutoLogin->interactable);
  EXPECT_TRUE(OnlineScene::Shown(c.buttonAutoLoginOff));
}

// Leaves out the achievements button, because its result depends on which check ran: the
// menu-opening check keeps its no-internet overlay, while a check from the login button removes
// it.
void ExpectLinksRestored(OnlineScene& s) {
  for (auto& [button, overlay] : s.LinkGroup()) {
    SCOPED_TRACE(button->gameObject().name);
    EXPECT_TRUE(OnlineScene::OnlineLook(button));
    EXPECT_FALSE(OnlineScene::Shown(overlay));
  }
  EXPECT_TRUE(OnlineScene::OnlineLook(s.c().buttonMainMemes));
  EXPECT_FALSE(OnlineScene::Shown(s.c().buttonMainMemesOffInternet));
  // For the games button just the overlay is checked here; its online look is expected after a
  // sign-in, in the login button test.
  EXPECT_FALSE(OnlineScene::Shown(s.c().buttonMainGamesOffInternet));
}

// Every way of not reaching the probe page ends as offline: a failure, a refused network, and a
// page that never answers (after the probe's time-out).
TEST(Connectivity, AFirstStartOfflineOpensTheTutorialWithoutItsBlockerAndSignsNoOneIn) {
  for (Probe probe : {Probe::Fails, Probe::NetworkOff, Probe::Stalls}) {
    SCOPED_TRACE(static_cast<int>(probe));
    OnlineScene s;
    // Frames that do not wait for the silent page: the probe's own time-out ends it.
    if (probe == Probe::Stalls) s.t.engine().SetDeterministic(false);
    // Auto-login is on, yet no sign-in may be requested: an unfinished tutorial comes first.
    s.Start(probe, /*tutorialDone=*/false, /*autoLogin=*/true);
    if (probe == Probe::Stalls) {
      EXPECT_EQ(s.c().loginText->text, "Login") << "no answer yet: the screen's own look";
      EXPECT_EQ(s.c().isOnline, 0);
      // While the probe is pending, nothing has been decided: the tutorial must wait for the
      // outcome.
      EXPECT_TRUE(s.record->isOnline == 0 && !s.c().tutorialMenu->IsOpen());
      s.t.Run(0.6);  // past the probe's time-out
    }
    ExpectOfflineState(s);
    EXPECT_FALSE(s.c().internetAvailableAtLaunch);
    EXPECT_TRUE(s.c().tutorialMenu->IsOpen());
    EXPECT_TRUE(s.TriggerSet("text1"));
    EXPECT_TRUE(OnlineScene::Shown(s.c().tutorialBackBlocker)) << "the screen's own state is left as it was";
    EXPECT_TRUE(s.games.requests.empty()) << "no sign-in until the tutorial is closed";
    EXPECT_EQ(s.c().loginText->text, PlayGamesController::kLoginFailedOffline);
    // The failure text is temporary and gives way to the normal label 3 s after the check.
    s.t.Run(3);
    EXPECT_EQ(s.c().loginText->text, "Login");
  }
}

TEST(Connectivity, AFirstStartOnlineOpensTheTutorialBehindItsBlockerAndRestoresTheLinks) {
  OnlineScene s;
  s.Start(Probe::Answers, false, false);
  EXPECT_EQ(s.c().isOnline, 1);
  EXPECT_EQ(s.record->isOnline, 1);
  EXPECT_TRUE(s.c().internetAvailableAtLaunch);
  ExpectLinksRestored(s);
  EXPECT_FALSE(OnlineScene::Shown(s.c().buttonAchievementsOffInternet));
  EXPECT_TRUE(OnlineScene::Shown(s.c().tutorialBackBlocker));
  EXPECT_TRUE(s.c().tutorialMenu->IsOpen());
  EXPECT_TRUE(s.TriggerSet("text1"));
  EXPECT_TRUE(s.games.requests.empty());
}

// Two label resets overlap here. The check fails at about 0 s and the sign-in at about 1 s, and
// each schedules its own reset 3 s later, so they fall due at about 3 s and 4 s.
TEST(Connectivity, AnOfflineStartWithAutoLoginStillSignsInAndBothLabelResetsEndAtLogin) {
  OnlineScene s;
  s.Start(Probe::NetworkOff, /*tutorialDone=*/true, /*autoLogin=*/true);
  ASSERT_EQ(s.games.Of("sign-in").size(), 1u) << "a sign-in attempt is made offline too";
  EXPECT_TRUE(s.c().toggleAutoLogin->isOn());
  EXPECT_TRUE(s.record->autoLogin);
  EXPECT_FALSE(OnlineScene::Shown(s.c().tutorialBackBlocker));
  EXPECT_EQ(s.c().loginText->text, PlayGamesController::kLoginFailedOffline);
  s.t.Run(1);
  // The fake games service keeps each request open until the test calls done, which lets the test
  // choose the moment and the outcome.
  s.games.Of("sign-in")[0].done(false);
  EXPECT_EQ(s.c().loginText->text, PlayGamesController::kLoginFailedSignIn);
  EXPECT_FALSE(s.c().loggedIn);
  EXPECT_TRUE(OnlineScene::Shown(s.c().buttonMainGamesOff));
  EXPECT_TRUE(OnlineScene::Shown(s.c().buttonAchievementsOff));
  s.t.Run(2.1);  // the offline reset (3 s after the check) finds isOnline 0
  EXPECT_EQ(s.c().loginText->text, "Login");
  // The first reset has already written "Login", so the label is spoiled to prove that the second
  // reset writes it again.
  s.c().loginText->text = "changed";
  s.t.Run(1);  // the sign-in reset, 3 s after its failure
  EXPECT_EQ(s.c().loginText->text, "Login");
}

TEST(Connectivity, AMenuOpeningCheckAfterAnOfflineStartRestoresTheLinksButNotAchievementsAndSignsNoOneIn) {
  OnlineScene s;
  s.Start(Probe::NetworkOff, true, false);
  ExpectOfflineState(s);
  // The page becomes reachable after the start, and nothing changes until a new check is made.
  s.SetProbe(Probe::Answers);
  s.c().CheckInternetOnMenuOpening();
  // The engine waits for probe answers by default, so a few frames are enough for the result to be
  // applied.
  s.Frames(3);
  EXPECT_TRUE(s.c().internetAvailableAtLaunch);
  EXPECT_EQ(s.record->isOnline, 1);
  ExpectLinksRestored(s);
  EXPECT_TRUE(OnlineScene::Shown(s.c().buttonAchievementsOffInternet));
  EXPECT_TRUE(s.games.requests.empty());
  // The reset scheduled by the offline start is still pending. It picks the label from isOnline at
  // the time it fires, now 1, so it writes "Logout" although no one signed in.
  s.t.Run(3);
  EXPECT_EQ(s.c().loginText->text, "Logout") << "the offline reset finds the app online again";
}

TEST(Connectivity, TheLoginButtonAfterAnOfflineStartChecksRestoresAndSignsIn) {
  OnlineScene s;
  s.Start(Probe::NetworkOff, true, false);
  s.SetProbe(Probe::Answers);
  // The record reads 0 after the offline start, so this press checks the connection and then signs
  // in, rather than signing out.
  s.c().LoginLogoutButton();
  s.Frames(3);
  EXPECT_TRUE(s.c().internetAvailableAtLaunch);
  ExpectLinksRestored(s);
  EXPECT_FALSE(OnlineScene::Shown(s.c().buttonAchievementsOffInternet));
  ASSERT_EQ(s.games.Of("sign-in").size(), 1u);
  s.games.Of("sign-in")[0].done(true);
  EXPECT_TRUE(s.c().loggedIn);
  EXPECT_EQ(s.c().loginText->text, "Logout");
  EXPECT_TRUE(OnlineScene::OnlineLook(s.c().buttonAchievements));
  EXPECT_TRUE(OnlineScene::OnlineLook(s.c().buttonMainGames));
  EXPECT_FALSE(OnlineScene::Shown(s.c().buttonAchievementsOff));
  EXPECT_FALSE(OnlineScene::Shown(s.c().buttonMainGamesOff));
  EXPECT_EQ(s.c().textAutoLogin->color, kLabelAvailable);
  EXPECT_TRUE(s.c().toggleAutoLogin->interactable);
  EXPECT_FALSE(OnlineScene::Shown(s.c().buttonAutoLoginOff));

  // A failing main check leaves the app offline and signs no one in.
  s.SetProbe(Probe::Fails);
  // After the sign-in the record reads online, and a press would sign out. Setting it to 0 makes
  // the press run the check instead.
  s.record->isOnline = 0;
  s.c().LoginLogoutButton();
  s.Frames(3);
  // Still the one request from before: the list keeps answered requests, so an unchanged count
  // means no new attempt.
  EXPECT_EQ(s.games.Of("sign-in").size(), 1u);
  EXPECT_EQ(s.c().isOnline, 0);
}

// The button decides by the record's flag: after a start without sign-in it reads online, so
// the first press signs out and the second checks and signs in.
TEST(Connectivity, AfterAStartWithoutSignInTheLoginButtonSignsOutFirstThenSignsIn) {
  OnlineScene s;
  s.Start(Probe::Answers, true, false);
  EXPECT_TRUE(s.games.requests.empty());
  EXPECT_EQ(s.record->isOnline, 1);
  // Set by hand, as this start signed no one in; the check after the sign-out needs a true value
  // to see that it is kept.
  s.c().loggedIn = true;  // as after an earlier sign-in of this scene
  s.c().LoginLogoutButton();
  EXPECT_EQ(s.games.signOuts, 1);
  EXPECT_EQ(s.c().isOnline, 0);
  EXPECT_EQ(s.record->isOnline, 0);
  EXPECT_EQ(s.c().loginText->text, "Login");
  EXPECT_TRUE(s.c().loggedIn) << "a sign-out leaves loggedIn as it was";
  EXPECT_TRUE(OnlineScene::OfflineLook(s.c().buttonAchievements));
  EXPECT_TRUE(OnlineScene::Shown(s.c().buttonMainGamesOff));
  EXPECT_FALSE(s.c().toggleAutoLogin->interactable);

  // The sign-out set the record to 0, so the same button now takes the other path: probe first,
  // then a sign-in request.
  s.c().LoginLogoutButton();
  s.Frames(3);
  ASSERT_EQ(s.games.Of("sign-in").size(), 1u);
  s.games.Of("sign-in")[0].done(true);
  EXPECT_EQ(s.c().loginText->text, "Logout");
  EXPECT_EQ(s.record->isOnline, 1);
}

TEST(Connectivity, TheAutoLoginToggleIsKeptInTheRecord) {
  OnlineScene s;
  s.Start(Probe::Answers, true, false);
  // The scene starts with auto-login off, so each of the three values is a real change of the
  // toggle, in both directions.
  for (bool on : {true, false, true}) {
    s.c().toggleAutoLogin->SetIsOn(on);
    EXPECT_EQ(s.c().boolAutoLogin, on);
    EXPECT_EQ(s.record->autoLogin, on);
  }
}

// Probes overlap without de-duplication: each applies its answer as it comes.
TEST(Connectivity, OverlappingProbesApplyTheirAnswersInTheOrderTheyCome) {
  OnlineScene s;
  s.Start(Probe::Answers, true, false);
  // The engine stops waiting for answers, so that one probe can come back before the other.
  s.t.engine().SetDeterministic(false);
  // The probe setting counts when a check is asked, so this check stalls although the page answers
  // again two lines later.
  s.SetProbe(Probe::Stalls);
  s.c().CheckInternetOnMenuOpening();  // first asked, answered last: offline at its time-out
  s.SetProbe(Probe::Answers);
  // The online start left both flags at 1. With both cleared, the loop below can end early just
  // through the second check's answer.
  s.record->isOnline = 0;
  s.c().isOnline = 0;
  s.c().CheckInternetOnMenuOpening();
  // The answer arrives in real time, while zero-length frames keep the stalled probe's time-out
  // from passing. The limit on the loop turns a missing answer into a failed assertion instead of
  // a hang.
  for (int i = 0; i < 1'000'000 && s.c().isOnline == 0; ++i) s.t.Frame(0);  // no simulated time passes
  ASSERT_EQ(s.c().isOnline, 1) << "the later probe answered first";
  // Simulated time moves again and takes the stalled probe past its time-out, so its offline
  // result overwrites the newer online one.
  s.t.Run(0.6);
  EXPECT_EQ(s.c().isOnline, 0) << "the earlier one, at its time-out, has the last word";
  EXPECT_EQ(s.record->isOnline, 0);
}

TEST(Connectivity, TheTutorialStepsThroughItsTextsAndEachWayOfClosingItIsKept) {
  OnlineScene s;
  s.Start(Probe::Answers, false, false);
  // The start has already set "text1" with the counter at 0, so these three calls bring it to 3.
  for (const char* trigger : {"text2", "text3", "buttons1"}) {
    s.c().TutorialHandler();
    EXPECT_TRUE(s.TriggerSet(trigger)) << trigger;
  }
  EXPECT_EQ(s.c().tutorialCounter, 3);
  s.c().TutorialHandler();
  EXPECT_EQ(s.c().tutorialCounter, 3) << "a fourth call does nothing";

  struct Case {
    int option;
    bool toggleBefore, toggleAfter;
    bool autoLoginAfter;  // the record follows the toggle's event
    std::size_t signIns;
  };
  // Option 2 leaves the toggle alone, so the record keeps its false even with the toggle on.
  // Option 1 turns the toggle off. Option 0 turns it on, which sets the record through the
  // toggle's event, and it is the one that requests a sign-in.
  const Case cases[] = {{2, true, true, false, 0}, {1, true, false, false, 0}, {0, false, true, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    OnlineScene o;
    o.Start(Probe::Answers, false, false);
    // Without the notification the record keeps the false from the start. With it, the option 2
    // row would find true in the record.
    o.c().toggleAutoLogin->SetIsOnWithoutNotify(c.toggleBefore);
    o.c().ExitTutorial(c.option);
    EXPECT_EQ(o.c().toggleAutoLogin->isOn(), c.toggleAfter);
    EXPECT_EQ(o.record->autoLogin, c.autoLoginAfter);
    EXPECT_EQ(o.games.Of("sign-in").size(), c.signIns);
    // Whichever option is taken, the tutorial counts as done, in the controller and in the record,
    // so it is not tied to the auto-login choice.
    EXPECT_TRUE(o.c().tutorialDone);
    EXPECT_TRUE(o.record->tutorialDone);
    EXPECT_TRUE(o.TriggerSet("exit"));
    EXPECT_FALSE(OnlineScene::Shown(o.c().tutorialBackBlocker));
  }
}

TEST(Connectivity, EachOverlayShowsItsOwnToast) {
  OnlineScene s;
  s.Start(Probe::Answers, true, false);
  struct Case {
    void (PlayGamesController::*toast)();
    const char* message;
  };
  const Case cases[] = {
      {&PlayGamesController::GamesNotLogged, "You need to be logged in with your Google account in order to play the games"},
      {&PlayGamesController::GamesNoInternet, "Internet connection required in order to play the games"},
      {&PlayGamesController::MemesNoInternet, "Internet connection required to see the memes"},
      {&PlayGamesController::SideMenuNoInternet, "Internet connection required for this link"},
      {&PlayGamesController::SideMenuNotLogged,
       "You need to be logged in with your Google account in order to view the achievements"},
      {&PlayGamesController::ShareNoInternet, "Internet connection required to download and share sounds"},
      {&PlayGamesController::AutoLoginNotLogged, "You need to be logged in to change auto-login preference"},
  };
  // Empties the list of toasts shown so far, so that a toast from the start cannot be mixed up
  // with the first case. Each later call takes exactly the one message its case produced.
  s.toasts->TakeShown();
  for (const Case& c : cases) {
    (s.c().*c.toast)();
    EXPECT_EQ(s.toasts->TakeShown(), std::vector<std::string>{c.message});
  }
}

TEST(Connectivity, TheGameOperationsLoadTheGamesLoadingScreens) {
  struct Case {
    void (PlayGamesController::*play)();
    const char* scene;
  };
  const Case cases[] = {{&PlayGamesController::Game, "Loading Screen 2"},
                        {&PlayGamesController::Game2, "Loading Screen 3"},
                        {&PlayGamesController::Game3, "Loading Screen 4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each case needs a scene of its own, because the call replaces the active scene.
    OnlineScene s;
    // Registers an empty scene under the expected name, so the load has a target without building
    // the real loading screen.
    SceneManager::AddToBuild(c.scene, [](SceneLoadContext&) {});
    s.Start(Probe::Answers, true, false);
    (s.c().*c.play)();
    // The requested scene is expected to be active after one frame, so its name is read after
    // that.
    s.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.scene);
  }
}

}  // namespace
}  // namespace vz
