/*
 * Keeps the main menu in step with two separate facts: whether the internet answers and whether
 * the player is signed in. A probe's answer goes to one of three handlers, which set the link
 * buttons, overlays and news marker, and at launch may open the tutorial or start auto-login. The
 * sign-in answer arrives later and sets the achievements, games and auto-login controls. isOnline
 * is kept here and in the save record, and the two are written together. Score, achievement and
 * leaderboard calls at the end go straight to the games service or its screen.
 */
#include "online/play_games_controller.h"

#include <algorithm>

#include "app/player_prefs_manager.h"
#include "menus/toasts/show_toast.h"
#include "online/firebase_remote_config.h"
#include "online/games_service_screen.h"
#include "online/gpgs_ids.h"
#include "online/network_picture.h"
#include "online/online_looks.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service.h"
#include "platform/net/web_client.h"
#include "platform/net/web_request.h"
#include "platform/services/games_service.h"
#include "platform/services/service_addresses.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace vz {

// --- The connectivity probe -------------------------------------------------------------------

Routine PlayGamesController::checkInternetConnection(std::function<void(bool)> callback) {
  const ServiceAddresses* addresses = Service<ServiceAddresses>::Get();
  WebRequest request = WebRequest::Get(addresses ? addresses->probe : "");
  // The time-out reaches the transfer too, so a headless run, which waits for each answer, is
  // held no longer than a windowed one.
  const double timeout = addresses ? addresses->probeTimeoutSeconds : ServiceAddresses{}.probeTimeoutSeconds;
  WebLimits limits = Service<WebClient>::Get() ? Service<WebClient>::Get()->limits() : WebLimits{};
  // Limits are only tightened: with a configured 30 seconds and a probe time-out of 5, the request
  // gets 5; a configured 3 stays 3.
  limits.connectTimeoutSeconds = std::min(limits.connectTimeoutSeconds, timeout);
  limits.totalTimeoutSeconds = std::min(limits.totalTimeoutSeconds, timeout);
  request.SetLimits(limits);
  // The result is the index of whichever finished first: 0 for the request, 1 for the timer. A
  // request that fails early also gives 0, so its error must be empty too before the probe counts
  // as connected.
  std::size_t first = co_await WaitForFirst(request, WaitForSecondsRealtime{timeout});
  bool connected = first == 0 && request.error().empty();
  if (callback) callback(connected);
}

// --- The three checks -------------------------------------------------------------------------

void PlayGamesController::Start() { CheckInternetFirstLaunch(); }

void PlayGamesController::CheckInternetFirstLaunch() {
  // The answer comes after a wait, so the callback holds a Ref and tests it before calling back
  // into the controller. The other two checks do the same.
  StartCoroutine(checkInternetConnection([self = Ref<PlayGamesController>(this)](bool connected) {
    if (self) self->OnLaunchChecked(connected);
  }));
}

void PlayGamesController::CheckInternetMain() {
  StartCoroutine(checkInternetConnection([self = Ref<PlayGamesController>(this)](bool connected) {
    if (self) self->OnMainChecked(connected);
  }));
}

void PlayGamesController::CheckInternetOnMenuOpening() {
  StartCoroutine(checkInternetConnection([self = Ref<PlayGamesController>(this)](bool connected) {
    if (self) self->OnMenuOpeningChecked(connected);
  }));
}

// Until the tutorial is done, both branches return before AutoLoginStep, and ExitTutorial takes
// over the auto-login choice. A missing save record counts as a tutorial not done. Once it is
// done, AutoLoginStep runs whether or not the probe connected.
void PlayGamesController::OnLaunchChecked(bool connected) {
  if (connected) {
    internetAvailableAtLaunch = true;
    BecomeOnline();
    tutorialDone = saveDataManager && saveDataManager->tutorialDone;
    OnlineRestore();
    OnlineLooks::Show(buttonAchievementsOffInternet, false);
    CheckUpdateNotes();
    if (!tutorialDone) return OpenTutorial(true);
  } else {
    internetAvailableAtLaunch = false;
    ResultsNoInternet();
    tutorialDone = saveDataManager && saveDataManager->tutorialDone;
    if (!tutorialDone) return OpenTutorial(false);
  }
  AutoLoginStep();
}

// The full check behind the login button: besides restoring the online looks it starts a sign-in,
// whose answer then sets the achievements and games buttons.
void PlayGamesController::OnMainChecked(bool connected) {
  if (!connected) return ResultsNoInternet();
  FetchAgainIfNeeded();
  BecomeOnline();
  OnlineRestore();
  OnlineLooks::Show(buttonAchievementsOffInternet, false);
  CheckUpdateNotes();
  AuthenticateUser();
}

// Refreshes links and news without signing in, so the controls that depend on sign-in keep the
// state they had.
void PlayGamesController::OnMenuOpeningChecked(bool connected) {
  if (!connected) return ResultsNoInternet();
  FetchAgainIfNeeded();
  BecomeOnline();
  OnlineRestore();
  CheckUpdateNotes();
}

// The remote values are fetched again once online when no fetch has started since the last
// failure (or an offline launch).
void PlayGamesController::FetchAgainIfNeeded() {
  if (internetAvailableAtLaunch) return;
  // Raised before the fetch starts, so another successful check made while it runs does not start
  // a second one.
  internetAvailableAtLaunch = true;
  if (firebaseRemoteConfig) firebaseRemoteConfig->FetchDataAsync();
}

void PlayGamesController::BecomeOnline() {
  isOnline = 1;
  // LoginLogoutButton decides by the record's copy, so it must change together with the member.
  if (saveDataManager) saveDataManager->isOnline = 1;
}

void PlayGamesController::AutoLoginStep() {
  OnlineLooks::Show(tutorialBackBlocker, false);
  // Without a save record auto-login counts as off.
  boolAutoLogin = saveDataManager && saveDataManager->autoLogin;
  if (boolAutoLogin) {
    AuthenticateUser();
    // The toggle is brought to the saved value, so a change event raised here writes the same
    // preference back.
    if (toggleAutoLogin) toggleAutoLogin->SetIsOn(true);
  } else if (toggleAutoLogin) {
    toggleAutoLogin->SetIsOn(false);
  }
}

namespace {

// The link group, in its fixed order, each button with its offline overlay.
struct LinkButton {
  // Pointers to members name a field rather than a widget, so one constant table serves the live
  // controller and reads its references at the time of use.
  Ref<Button> PlayGamesController::*button;
  Ref<GameObject> PlayGamesController::*overlay;
};
using C = PlayGamesController;
// OnlineRestore and ResultsNoInternet both walk this table, so a link button added here gets both
// looks, and one left out gets neither.
constexpr LinkButton kLinkGroup[] = {
    {&C::buttonLatestYoutube, &C::buttonLatestYoutubeOffInternet},
    {&C::buttonInstagram, &C::buttonInstagramOffInternet},
    {&C::buttonPatreon, &C::buttonPatreonOffInternet},
    {&C::buttonFacebook, &C::buttonFacebookOffInternet},
    {&C::buttonTwitter, &C::buttonTwitterOffInternet},
    {&C::buttonReddit, &C::buttonRedditOffInternet},
    {&C::buttonTopShare, &C::buttonTopShareOffInternet},
    {&C::buttonNewsAndUpdates, &C::buttonNewsAndUpdatesOffInternet},
    {&C::buttonRateThisApp, &C::buttonRateThisAppOffInternet},
    {&C::buttonSendMail, &C::buttonSendMailOffInternet},
    {&C::buttonInvite, &C::buttonInviteOffInternet},
};

}  // namespace

// Restores what needs only a connection. The tints of the achievements and games buttons and the
// auto-login controls also depend on sign-in and are left to ShowSignedIn.
void PlayGamesController::OnlineRestore() {
  for (const LinkButton& link : kLinkGroup) {
    OnlineLooks::Online(this->*link.button);
    OnlineLooks::Show(this->*link.overlay, false);
  }
  OnlineLooks::Online(buttonMainMemes);
  OnlineLooks::Show(buttonMainMemesOffInternet, false);
  OnlineLooks::Show(buttonMainGamesOffInternet, false);
}

// Puts every online control into its offline state. It can run again while already offline, since
// it sets fixed values rather than toggling them.
void PlayGamesController::ResultsNoInternet() {
  isOnline = 0;
  if (saveDataManager) saveDataManager->isOnline = 0;
  for (const LinkButton& link : kLinkGroup) {
    OnlineLooks::Offline(this->*link.button);
    OnlineLooks::Show(this->*link.overlay, true);
  }
  SetLoginText(kLoginFailedOffline);
  OnlineLooks::Offline(buttonAchievements);
  // The not-signed-in overlay gives way to the no-internet one, so the two do not cover the
  // achievements button together.
  OnlineLooks::Show(buttonAchievementsOff, false);
  OnlineLooks::Show(buttonAchievementsOffInternet, true);
  OnlineLooks::Offline(buttonMainGames);
  OnlineLooks::Show(buttonMainGamesOffInternet, true);
  OnlineLooks::Offline(buttonMainMemes);
  OnlineLooks::Show(buttonMainMemesOffInternet, true);
  if (textAutoLogin) textAutoLogin->color = OnlineLooks::kLabelUnavailable;
  if (toggleAutoLogin) toggleAutoLogin->interactable = false;
  OnlineLooks::Show(buttonAutoLoginOff, true);
  StartCoroutine(OfflineLabelReset());
}

Routine PlayGamesController::OfflineLabelReset() {
  co_await WaitForSecondsRealtime{kLabelResetSeconds};
  // isOnline is read after the wait, so a check that succeeded in the meantime gives "Logout"
  // rather than "Login".
  SetLoginText(isOnline != 0 ? "Logout" : "Login");
}

// --- Sign-in ----------------------------------------------------------------------------------

void PlayGamesController::Login() { AuthenticateUser(); }

// Nothing in the menu changes until the service answers, and without a registered service nothing
// changes at all. A failed sign-in leaves isOnline as it is, because the connection may still be
// good.
void PlayGamesController::AuthenticateUser() {
  GamesService* games = Service<GamesService>::Get();
  if (!games) return;
  games->Authenticate([self = Ref<PlayGamesController>(this)](bool success) {
    if (!self) return;
    self->loggedIn = success;
    self->ShowSignedIn(success);
    if (success) {
      self->SetLoginText("Logout");
    } else {
      self->SetLoginText(kLoginFailedSignIn);
      self->StartCoroutine(self->SignInLabelReset());
    }
  });
}

Routine PlayGamesController::SignInLabelReset() {
  co_await WaitForSecondsRealtime{kLabelResetSeconds};
  // isOnline is not consulted here as it is in OfflineLabelReset: it can be 1 although this
  // sign-in failed.
  SetLoginText("Login");
}

// Sets the controls that need an account. It switches only the not-signed-in overlays; the
// no-internet ones belong to the connectivity handlers. The auto-login preference can be changed
// only while signed in.
void PlayGamesController::ShowSignedIn(bool signedIn) {
  if (signedIn) {
    OnlineLooks::Online(buttonAchievements);
    OnlineLooks::Online(buttonMainGames);
  } else {
    OnlineLooks::Offline(buttonAchievements);
    OnlineLooks::Offline(buttonMainGames);
  }
  OnlineLooks::Show(buttonAchievementsOff, !signedIn);
  OnlineLooks::Show(buttonMainGamesOff, !signedIn);
  if (textAutoLogin) textAutoLogin->color = signedIn ? OnlineLooks::kLabelAvailable : OnlineLooks::kLabelUnavailable;
  if (toggleAutoLogin) toggleAutoLogin->interactable = signedIn;
  OnlineLooks::Show(buttonAutoLoginOff, !signedIn);
}

// The decision follows the record's flag, not `loggedIn`: after a start without sign-in the
// first press signs out, the second checks and signs in.
void PlayGamesController::LoginLogoutButton() {
  // A record at 0, or no record, leads to a fresh probe and then a sign-in; a record at 1 goes on
  // to sign out.
  if (!saveDataManager || saveDataManager->isOnline != 1) return CheckInternetMain();
  // Signing out clears isOnline even though the connection remains, which makes the next press
  // take the sign-in path above.
  isOnline = 0;
  saveDataManager->isOnline = 0;
  if (GamesService* games = Service<GamesService>::Get()) games->SignOut();
  SetLoginText("Login");
  ShowSignedIn(false);
}

void PlayGamesController::AutoLoginToggle() {
  // A missing toggle reads as off.
  boolAutoLogin = toggleAutoLogin && toggleAutoLogin->isOn();
  if (saveDataManager) saveDataManager->autoLogin = boolAutoLogin;
}

// --- The first-run tutorial -------------------------------------------------------------------

void PlayGamesController::OpenTutorial(bool withBackBlocker) {
  // The blocker raised here is taken down by ExitTutorial, or by AutoLoginStep on a launch that
  // skips the tutorial.
  if (withBackBlocker) OnlineLooks::Show(tutorialBackBlocker, true);
  if (tutorialMenu) tutorialMenu->Open();
  SetTutorialTrigger("text1");
}

void PlayGamesController::SetTutorialTrigger(const char* trigger) {
  if (!tutorialMenu) return;
  if (auto* animator = tutorialMenu->gameObject().GetComponent<Animator>()) animator->SetTrigger(trigger);
}

void PlayGamesController::TutorialHandler() {
  static constexpr const char* kSteps[] = {"text2", "text3", "buttons1"};
  // OpenTutorial has already sent "text1", so counter 0 sends "text2", 1 sends "text3" and 2 sends
  // "buttons1". At 3 further calls do nothing, which also keeps the index inside kSteps.
  if (tutorialCounter < 0 || tutorialCounter >= 3) return;
  SetTutorialTrigger(kSteps[tutorialCounter]);
  ++tutorialCounter;
}

// Option 0 turns auto-login on, 1 turns it off, and any other value leaves the preference alone;
// the tutorial is marked done in each case.
void PlayGamesController::ExitTutorial(int option) {
  // Setting the toggle raises its event, so the record's autoLogin follows.
  if (option == 1) {
    if (toggleAutoLogin) toggleAutoLogin->SetIsOn(false);
  } else if (option == 0) {
    if (toggleAutoLogin) toggleAutoLogin->SetIsOn(true);
    // The launch handler returned before its own auto-login step, so the sign-in is started here.
    AuthenticateUser();
  }
  tutorialDone = true;
  if (saveDataManager) saveDataManager->tutorialDone = true;
  SetTutorialTrigger("exit");
  OnlineLooks::Show(tutorialBackBlocker, false);
}

// --- The news panel ---------------------------------------------------------------------------

void PlayGamesController::CheckUpdateNotes() {
  if (!saveDataManager) return;
  newsBody1 = saveDataManager->newsText;
  newsBody2 = saveDataManager->oldNewsText;
  // An absent text differs from the empty one: a record that never held news shows the marker.
  const bool neither = !newsBody1.has_value() && !newsBody2.has_value();
  // With old text "A" and new text "B" the marker shows; with "A" in both it hides. Two absent
  // texts compare equal, so they need the separate test.
  OnlineLooks::Show(newUpdateTextWarning, !(newsBody1 == newsBody2) || neither);
}

void PlayGamesController::NewsOpened() {
  if (!saveDataManager) return;
  // What the marker last compared is what the user is taken to have read.
  saveDataManager->oldNewsText = newsBody1;
  saveDataManager->newsSeenOnce = true;
  UnlockAchievement(GPGSIds::achievement_up_to_date);
  // Compares afresh: if newsText changed after the last comparison, it still differs from the text
  // just stored as read, and the marker stays up.
  CheckUpdateNotes();
  if (newsTitleText) newsTitleText->text = WithLineBreaks(saveDataManager->newsTitle);
  if (newsBodyText) newsBodyText->text = WithLineBreaks(saveDataManager->newsText);
  newsPicture = saveDataManager->newsPicture.value_or("");
  StartCoroutine(LoadNewsPicture(newsPicture));
}

// Turns each pair of spaces into one line break, because the stored text carries its breaks that
// way. "a  b" becomes two lines; three spaces give a break followed by one space, and four give
// two breaks. An absent text gives an empty string.
std::string PlayGamesController::WithLineBreaks(const SharedText& text) {
  if (!text) return {};
  std::string shown;
  shown.reserve(text->size());
  for (std::size_t i = 0; i < text->size(); ++i) {
    if ((*text)[i] == ' ' && i + 1 < text->size() && (*text)[i + 1] == ' ') {
      shown += '\n';
      // Skips the second space of the pair, so it cannot start another pair.
      ++i;
    } else {
      shown += (*text)[i];
    }
  }
  return shown;
}

// The link is taken by value because the routine goes on after NewsOpened has returned.
Routine PlayGamesController::LoadNewsPicture(std::string url) {
  NetworkPicture picture = co_await NetworkPicture::Download(std::move(url));
  // A failed or refused picture leaves the panel as it was.
  if (!picture.error.empty()) {
    Log::Info("News picture not shown: " + picture.error);
    co_return;
  }
  if (newsImage) newsImage->sprite = std::move(picture.sprite);
  if (!textBox || !textContainer) co_return;
  // World rectangles give both heights in the same units, even if the two objects are scaled
  // differently. Text exactly as tall as its container does not scroll.
  const bool scrolls = Layout::WorldRect(*textBox).height > Layout::WorldRect(*textContainer).height;
  if (newsBody)
    if (auto* scroll = newsBody->GetComponent<ScrollRect>()) scroll->vertical = scrolls;
  OnlineLooks::Show(newsScrollbar, scrolls);
}

// --- Games, toasts, labels --------------------------------------------------------------------

void PlayGamesController::Game() { SceneManager::LoadScene("Loading Screen 2"); }
void PlayGamesController::Game2() { SceneManager::LoadScene("Loading Screen 3"); }
void PlayGamesController::Game3() { SceneManager::LoadScene("Loading Screen 4"); }

// Without a toast manager the message is dropped.
void PlayGamesController::Toast(const char* message) {
  if (toastManager) toastManager->showToast(message);
}

void PlayGamesController::GamesNotLogged() {
  Toast("You need to be logged in with your Google account in order to play the games");
}
void PlayGamesController::GamesNoInternet() { Toast("Internet connection required in order to play the games"); }
void PlayGamesController::MemesNoInternet() { Toast("Internet connection required to see the memes"); }
void PlayGamesController::SideMenuNoInternet() { Toast("Internet connection required for this link"); }
void PlayGamesController::SideMenuNotLogged() {
  Toast("You need to be logged in with your Google account in order to view the achievements");
}
void PlayGamesController::ShareNoInternet() { Toast("Internet connection required to download and share sounds"); }
void PlayGamesController::AutoLoginNotLogged() { Toast("You need to be logged in to change auto-login preference"); }

void PlayGamesController::SetLoginText(const std::string& text) {
  if (loginText) loginText->text = text;
}

// --- Leaderboards and achievements ------------------------------------------------------------

namespace {

// The three boards share their two log lines.
void PostScore(std::int64_t score, const std::string& leaderboardId) {
  // Without a games service the score is dropped and nothing is logged. The callback captures
  // nothing, so it may run after the caller is gone; a failed post is logged but not repeated.
  GamesService* games = Service<GamesService>::Get();
  if (!games) return;
  games->ReportScore(score, leaderboardId, [](bool success) {
    if (success)
      Log::Info("Posted new score to leaderboard");
    else
      Log::Error("Unable to post new score to leaderboard");
  });
}

// The log names the board, as the games' own lines name theirs.
void ShowLeaderboard(const std::string& leaderboardId) {
  Log::Info("Leaderboard screen requested: " + leaderboardId);
  GamesServiceScreen::ShowLeaderboard(leaderboardId);
}

}  // namespace

void PlayGamesController::PostToLeaderboard(std::int64_t newScore) {
  PostScore(newScore, GPGSIds::leaderboard_slappers_hall_of_fame);
}

void PlayGamesController::PostToLeaderboardPuzzle(std::int64_t newScore) {
  PostScore(newScore, GPGSIds::leaderboard_slappers_puzzle_solvers);
}

void PlayGamesController::PostToLeaderboardQuiz(std::int64_t newScore) {
  PostScore(newScore, GPGSIds::leaderboard_slappers_quiz_records);
}

void PlayGamesController::ShowLeaderboardUI() { ShowLeaderboard(GPGSIds::leaderboard_slappers_hall_of_fame); }

void PlayGamesController::ShowLeaderboardUIPuzzle() { ShowLeaderboard(GPGSIds::leaderboard_slappers_puzzle_solvers); }

void PlayGamesController::ShowLeaderboardUIQuiz() { ShowLeaderboard(GPGSIds::leaderboard_slappers_quiz_records); }

void PlayGamesController::UnlockAchievement(const std::string& id) {
  // A failed unlock leaves no trace: the local unlocks never depend on the service.
  GamesService* games = Service<GamesService>::Get();
  if (!games) return;
  // The identifier is captured by copy, since the answer may come after the caller's string has
  // gone.
  games->UnlockAchievement(id, [id](bool success) {
    // The line keeps its established wording, spelling included, for whoever reads the logs. Some
    // callers report every frame: the line says it once a run.
    GamesService* service = Service<GamesService>::Get();
    // The service is asked about a first report only after a success, so a failed attempt does not
    // use up the one log line.
    if (success && service && service->FirstUnlockReported(id)) Log::Info("Achievement " + id + " unlocked successfuly.");
  });
}

void PlayGamesController::IncrementAchievement(const std::string& id, int stepsToIncrement) {
  // No callback is passed, so a failed increment goes unnoticed here.
  if (GamesService* games = Service<GamesService>::Get()) games->IncrementAchievement(id, stepsToIncrement, nullptr);
}

void PlayGamesController::ShowAchievementsUI() { GamesServiceScreen::ShowAchievements(); }

void PlayGamesController::OnButtonShowAchievements() {
  Log::Info("Showing Achievements");
  ShowAchievementsUI();
}

}  // namespace vz
