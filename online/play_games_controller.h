#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "app/shared_text.h"

namespace vz {

class Button;
class FirebaseRemoteConfig;
class Image;
class PlayerPrefsManager;
class ShowToast;
class SideMenu;
class Text;
class Toggle;

// The soundboard's link to the online world. As a component of "MainScene" it decides whether the
// app is online (the probe `checkInternetConnection`, at launch, from the login button and when a
// category opens), signs the user in to the games service, keeps the login button, the auto-login
// toggle and the first-run tutorial, and gives every button that needs the internet or a
// signed-in user its online or offline look with its blocker overlay. Its class-level operations
// report scores and achievements to the installed games service and open the service's screens;
// callers never wait for them.
class PlayGamesController : public Behaviour {
 public:
  Ref<Text> loginText;
  Ref<Text> textAutoLogin;
  Ref<Toggle> toggleAutoLogin;
  Ref<Button> buttonAchievements;
  Ref<Button> buttonLatestYoutube;
  Ref<Button> buttonInstagram;
  Ref<Button> buttonPatreon;
  Ref<Button> buttonFacebook;
  Ref<Button> buttonTwitter;
  Ref<Button> buttonReddit;
  Ref<Button> buttonNewsAndUpdates;
  Ref<Button> buttonRateThisApp;
  Ref<Button> buttonSendMail;
  Ref<Button> buttonMainMemes;
  Ref<Button> buttonMainGames;
  Ref<Button> buttonTopShare;
  Ref<Button> buttonInvite;
  Ref<GameObject> buttonAutoLoginOff;
  Ref<GameObject> buttonMainMemesOffInternet;
  Ref<GameObject> buttonMainGamesOff;
  Ref<GameObject> buttonMainGamesOffInternet;
  Ref<GameObject> buttonAchievementsOffInternet;
  Ref<GameObject> buttonAchievementsOff;
  Ref<GameObject> buttonLatestYoutubeOffInternet;
  Ref<GameObject> buttonInstagramOffInternet;
  Ref<GameObject> buttonPatreonOffInternet;
  Ref<GameObject> buttonFacebookOffInternet;
  Ref<GameObject> buttonTwitterOffInternet;
  Ref<GameObject> buttonRedditOffInternet;
  Ref<GameObject> buttonTopShareOffInternet;
  Ref<GameObject> buttonNewsAndUpdatesOffInternet;
  Ref<GameObject> buttonRateThisAppOffInternet;
  Ref<GameObject> buttonSendMailOffInternet;
  Ref<GameObject> buttonInviteOffInternet;
  Ref<PlayerPrefsManager> saveDataManager;
  // 1 after the last connectivity check succeeded; 0 after one failed, after a sign-out, and at start.
  int isOnline = 0;
  Ref<ShowToast> toastManager;
  Ref<SideMenu> tutorialMenu;  // its object also carries the tutorial's animator
  Ref<GameObject> tutorialBackBlocker;
  Ref<FirebaseRemoteConfig> firebaseRemoteConfig;
  bool boolAutoLogin = false;
  bool tutorialDone = false;
  int tutorialCounter = 0;
  // A successful check has started the remote values' fetch, and it has not failed since.
  bool internetAvailableAtLaunch = false;
  bool loggedIn = false;  // the result of the last sign-in attempt

  // The news panel. The marker shows while the news body differs from the one last read.
  Ref<GameObject> newUpdateTextWarning;
  SharedText newsBody1;  // the record's news body, as last compared
  SharedText newsBody2;  // the record's last-read news body, as last compared
  std::string newsPicture;  // the address of the picture being shown
  Ref<Text> newsTitleText;
  Ref<Text> newsBodyText;
  Ref<Image> newsImage;
  Ref<GameObject> textContainer;  // the visible text area
  Ref<GameObject> textBox;        // the text content, as tall as its text and picture
  Ref<GameObject> newsBody;       // carries the panel's scroll view
  Ref<GameObject> newsScrollbar;

  static constexpr const char* kLoginFailedOffline = "Login   <color=#FF0000>Connection Failed (1)</color>";
  static constexpr const char* kLoginFailedSignIn = "Login   <color=#FF0000>Connection Failed (2)</color>";
  // How long a failure shows on the login button before it reads "Login" again.
  static constexpr double kLabelResetSeconds = 3;

  bool InternetAvailableAtLaunch() const { return internetAvailableAtLaunch; }
  void SetInternetAvailableAtLaunch(bool value) { internetAvailableAtLaunch = value; }
  bool LoggedIn() const { return loggedIn; }
  int IsOnline() const { return isOnline; }

  // The connectivity probe: one plain GET of the probe page (ServiceAddresses), then `callback`
  // once with whether it came back without an error. A caller starts it on its own component
  // (StartCoroutine); it touches nothing of this one. It gives up as offline after the probe's
  // time-out, so a stalled network ends too.
  static Routine checkInternetConnection(std::function<void(bool)> callback);

  void Start() override;

  void CheckInternetOnMenuOpening();
  void ResultsNoInternet();
  void Login();
  void LoginLogoutButton();
  void AutoLoginToggle();
  void TutorialHandler();
  void ExitTutorial(int option);
  // The new-update marker: shown while the news body differs from the last read one, or when
  // there is neither.
  void CheckUpdateNotes();
  // The news button: the news counts as read, and the panel shows its title, body and picture.
  void NewsOpened();
  // A one-line text with each run of two blanks as a line break, as the news is written.
  static std::string WithLineBreaks(const SharedText& text);

  void Game();   // the evade game, through "Loading Screen 2"
  void Game2();  // the puzzle, through "Loading Screen 3"
  void Game3();  // the quiz, through "Loading Screen 4"

  // The blocker overlays' toasts.
  void GamesNotLogged();
  void GamesNoInternet();
  void MemesNoInternet();
  void SideMenuNoInternet();
  void SideMenuNotLogged();
  void ShareNoInternet();
  void AutoLoginNotLogged();

  void OnButtonShowAchievements();

  static void PostToLeaderboard(std::int64_t newScore);        // the evade game's board
  static void PostToLeaderboardPuzzle(std::int64_t newScore);  // the puzzle's board
  static void PostToLeaderboardQuiz(std::int64_t newScore);    // the quiz's board
  static void ShowLeaderboardUI();
  static void ShowLeaderboardUIPuzzle();
  static void ShowLeaderboardUIQuiz();
  static void UnlockAchievement(const std::string& id);
  static void IncrementAchievement(const std::string& id, int stepsToIncrement);
  static void ShowAchievementsUI();

 private:
  void CheckInternetFirstLaunch();
  void CheckInternetMain();
  void AuthenticateUser();
  void OnLaunchChecked(bool connected);
  void OnMainChecked(bool connected);
  void OnMenuOpeningChecked(bool connected);
  void FetchAgainIfNeeded();
  void BecomeOnline();
  void AutoLoginStep();
  void OnlineRestore();
  // The achievements and games buttons and the auto-login toggle, as signed in or not.
  void ShowSignedIn(bool signedIn);
  void OpenTutorial(bool withBackBlocker);
  void SetTutorialTrigger(const char* trigger);
  void SetLoginText(const std::string& text);
  void Toast(const char* message);
  Routine LoadNewsPicture(std::string url);
  Routine OfflineLabelReset();
  Routine SignInLabelReset();
};

}  // namespace vz
