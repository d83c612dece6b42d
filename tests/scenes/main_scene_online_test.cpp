// The soundboard's online parts in the real scene: the side menu, the tutorial, the overlays and
// the connectivity component they are wired to, against the makers' backend on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "favorites/favourite_handler.h"
#include "online/games_service_screen.h"
#include "online/play_games_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "sharing/meme_manager.h"
#include "tests/scenes/soundboard.h"

namespace vz {
namespace {

using test::Soundboard;
using C = PlayGamesController;

// Each field of the connectivity component names the object it refers to, where the user finds it.
TEST(MainSceneOnline, EveryButtonLabelToggleAndOverlayIsAnObjectOfItsFieldsName) {
  Soundboard b;
  b.Load();
  C& c = b.Get<C>("playGamesController");
  // Pairs the path under which the scene holds an object with the object the component's field
  // refers to.
  struct Widget {
    const char* path;
    const GameObject* wired;
  };
  // Turns a reference to a component into the object that carries it, and an unset reference into
  // null instead of following it. Fields that refer to an object directly use get() in the table
  // below.
  auto object = [](const auto& ref) -> const GameObject* { return ref ? &ref->gameObject() : nullptr; };
  // A path need not begin at the top of the scene. The overlays are named from their button down,
  // as in "memesButton/buttonMainMemesOffInternet", although that button itself lies under
  // headerButtonContainer.
  const Widget widgets[] = {
      {"sideMenu/loginButton/loginText", object(c.loginText)},
      {"sideMenu/autoLogin/textAutoLogin", object(c.textAutoLogin)},
      {"sideMenu/autoLogin/toggleAutoLogin", object(c.toggleAutoLogin)},
      {"sideMenu/buttonAchievements", object(c.buttonAchievements)},
      {"sideMenu/buttonNewsAndUpdates", object(c.buttonNewsAndUpdates)},
      {"sideMenu/buttonLatestYoutube", object(c.buttonLatestYoutube)},
      {"sideMenu/buttonInstagram", object(c.buttonInstagram)},
      {"sideMenu/buttonPatreon", object(c.buttonPatreon)},
      {"sideMenu/buttonFacebook", object(c.buttonFacebook)},
      {"sideMenu/buttonTwitter", object(c.buttonTwitter)},
      {"sideMenu/buttonReddit", object(c.buttonReddit)},
      {"sideMenu/buttonRateThisApp", object(c.buttonRateThisApp)},
      {"sideMenu/buttonSendMail", object(c.buttonSendMail)},
      {"sideMenu/buttonInvite", object(c.buttonInvite)},
      // The main menu's cards and the header's share button are the category and mode buttons.
      {"headerButtonContainer/memesButton", object(c.buttonMainMemes)},
      {"headerButtonContainer/gamesButton", object(c.buttonMainGames)},
      {"headerObject/shareButton", object(c.buttonTopShare)},
      {"tutorialMenu", object(c.tutorialMenu)},
      {"tutorialBackBlocker", c.tutorialBackBlocker.get()},
      {"sideMenu/autoLogin/buttonAutoLoginOff", c.buttonAutoLoginOff.get()},
      {"memesButton/buttonMainMemesOffInternet", c.buttonMainMemesOffInternet.get()},
      {"gamesButton/buttonMainGamesOff", c.buttonMainGamesOff.get()},
      {"gamesButton/buttonMainGamesOffInternet", c.buttonMainGamesOffInternet.get()},
      {"buttonAchievements/buttonAchievementsOff", c.buttonAchievementsOff.get()},
      {"buttonAchievements/buttonAchievementsOffInternet", c.buttonAchievementsOffInternet.get()},
      {"buttonLatestYoutube/buttonLatestYoutubeOffInternet", c.buttonLatestYoutubeOffInternet.get()},
      {"buttonInstagram/buttonInstagramOffInternet", c.buttonInstagramOffInternet.get()},
      {"buttonPatreon/buttonPatreonOffInternet", c.buttonPatreonOffInternet.get()},
      {"buttonFacebook/buttonFacebookOffInternet", c.buttonFacebookOffInternet.get()},
      {"buttonTwitter/buttonTwitterOffInternet", c.buttonTwitterOffInternet.get()},
      {"buttonReddit/buttonRedditOffInternet", c.buttonRedditOffInternet.get()},
      {"shareButton/buttonTopShareOffInternet", c.buttonTopShareOffInternet.get()},
      {"buttonNewsAndUpdates/buttonNewsAndUpdatesOffInternet", c.buttonNewsAndUpdatesOffInternet.get()},
      {"buttonRateThisApp/buttonRateThisAppOffInternet", c.buttonRateThisAppOffInternet.get()},
      {"buttonSendMail/buttonSendMailOffInternet", c.buttonSendMailOffInternet.get()},
      {"buttonInvite/buttonInviteOffInternet", c.buttonInviteOffInternet.get()},
  };
  for (const Widget& w : widgets) {
    SCOPED_TRACE(w.path);
    GameObject* found = b.scene().Find(w.path);
    // This has to come before the comparison: with a missing object and an unset field both sides
    // would be null, and the comparison alone would pass.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, w.wired);
  }
  EXPECT_EQ(b.header().playGamesController.get(), &c);
  EXPECT_EQ(c.saveDataManager.get(), &b.Get<PlayerPrefsManager>("saveDataManager"));
}

TEST(MainSceneOnline, TheSideMenuOpensFromTheMainMenuAndClosesByItsShadeOrTheBackKey) {
  Soundboard b;
  b.Load();
  GameObject& menuButton = b.Find("headerObject/sideMenuButton");
  auto& menu = b.Get<SideMenu>("sideMenu");
  // Both ways of closing run on the same scene, so the second round also shows that the menu opens
  // again after it was closed.
  for (const char* how : {"shade", "back key"}) {
    SCOPED_TRACE(how);
    b.Tap(menuButton);
    // Opening and closing take time, so the state is read half a second after each.
    b.t.Run(0.5);
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_TRUE(b.Find("sideMenuShade").activeSelf());
    if (std::string(how) == "shade") {
      // Beside the menu, on the shade.
      b.t.engine().input().QueuePointer({PointerPhase::Down, 1000, 960, 0});
      b.t.engine().input().QueuePointer({PointerPhase::Up, 1000, 960, 0});
      b.t.Frame();
    } else {
      b.t.engine().input().QueueKey(Key::Escape, true);
      // The key is down for a whole frame of its own. Its release is only queued below and arrives
      // with the frames of the next Run, which also give the menu time to close.
      b.t.Frame();
      b.t.engine().input().QueueKey(Key::Escape, false);
    }
    b.t.Run(0.5);
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_FALSE(b.Find("sideMenuShade").activeSelf());
    EXPECT_FALSE(b.scene().Find("sideMenu")->activeSelf()) << "out of the way once closed";
  }
  // Within a category the back button has its place.
  b.Tap(b.Find("headerButtonContainer/catchphrasesButton"));
  b.t.Frame();
  // The menu button gives way in the frame after the category was opened, whereas its return is
  // checked only after the back button's longer change of screen.
  EXPECT_FALSE(menuButton.activeSelf());
  b.t.Run(0.5);
  b.Tap(b.Find("headerObject/backButton"));
  b.t.Run(1);
  EXPECT_TRUE(menuButton.activeSelf());
}

// The side menu's news button opens the panel with the news of the backend and its picture; the
// back key closes the panel alone, the side menu having stepped aside.
TEST(MainSceneOnline, TheNewsButtonShowsTheNewsWithItsPictureAndTheBackKeyClosesIt) {
  Soundboard b;
  b.Load();
  b.t.Run(0.2);  // the remote values' second read
  C& c = b.Get<C>("playGamesController");
  b.Tap(b.Find("headerObject/sideMenuButton"));
  b.t.Run(0.5);
  // The side menu must be open first, since the news button is inside it. The checks below then
  // show that it closed when the panel opened, which leaves a single thing for the back key to
  // close.
  b.Tap(b.Find("sideMenu/buttonNewsAndUpdates"));
  b.t.Run(0.5);
  GameObject& panel = b.Find("newsPanel");
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(b.Get<SideMenu>("sideMenu").IsOpen());
  // The text comes from the backend's remote values, so it also proves that they were read before
  // the button was tapped; the line break belongs to it.
  EXPECT_EQ(c.newsTitleText->text, "Leaderboards\nare here!");
  EXPECT_EQ(&c.newsTitleText->gameObject(), b.scene().Find("newsPanel/newsCard/newsBody/textBox/newsTitleText"));
  EXPECT_TRUE(c.newsImage->sprite.encoded) << "the news picture, from the backend";
  // Opening the panel is enough to record the news as seen; it need not be closed first.
  EXPECT_TRUE(b.Get<PlayerPrefsManager>("saveDataManager").newsSeenOnce);

  b.t.engine().input().QueueKey(Key::Escape, true);
  b.t.Frame();
  b.t.engine().input().QueueKey(Key::Escape, false);
  b.t.Frame();
  EXPECT_FALSE(panel.activeSelf());
}

// The memes feed's fields name the objects of the memes panel, the Italian list's big-pipi pair
// and the hidden creator button; the share button hands the shown meme to it.
TEST(MainSceneOnline, TheMemesFeedIsWiredToItsPanelAndItsPairs) {
  Soundboard b;
  b.Load();
  MemeManager& feed = b.Get<MemeManager>("memeManager");
  // Gives null for an unset component reference, so that a field nobody wired fails its comparison
  // with the object found in the scene.
  auto object = [](const auto& ref) -> const GameObject* { return ref ? &ref->gameObject() : nullptr; };
  EXPECT_EQ(object(feed.meme), b.scene().Find("memes/memeCard/meme"));
  EXPECT_EQ(object(feed.buttonNext), b.scene().Find("memes/buttonNext"));
  EXPECT_EQ(object(feed.newMemesText), b.scene().Find("memesMiniContainer/newMemesBar/newMemesText"));
  EXPECT_EQ(feed.newMemeWarningOnMeme.get(), b.scene().Find("memes/memeCard/newMemeWarningOnMeme"));
  EXPECT_EQ(feed.secretVosko.get(), b.scene().Find("memes/secretVosko"));
  EXPECT_EQ(feed.bigPipi.get(), b.scene().Find("italian/big_pipi"));
  EXPECT_EQ(feed.lockedBigPipi.get(), b.scene().Find("italian/lockedBigPipi"));
  // These two links have no object to compare with by path, so the test asks only that they are
  // set.
  EXPECT_TRUE(feed.remoteConfig);
  EXPECT_TRUE(b.Get<FavouriteHandler>("favoriteHandler").shareShownMeme);
  EXPECT_FALSE(feed.bigPipi->activeSelf()) << "locked until every meme was seen";

  // Sets the saved flag directly instead of paging through every meme. One frame later the feed
  // has swapped the pair: the sound is shown and its locked twin is hidden. Before that frame the
  // check above found the sound hidden.
  b.Get<PlayerPrefsManager>("saveDataManager").seenAllMemesOnce = true;
  b.t.Frame();
  EXPECT_TRUE(feed.bigPipi->activeSelf());
  EXPECT_FALSE(feed.lockedBigPipi->activeSelf());
}

// Offline, a tap on a greyed feature reaches its overlay and says why; back online through the
// login button, the features come back.
TEST(MainSceneOnline, OfflineEachGreyedButtonTellsWhyAndTheLoginButtonBringsThemBack) {
  Soundboard b;
  b.Load();
  C& c = b.Get<C>("playGamesController");
  // The test has to start signed in, because it later expects the loss of the connection to lock
  // the auto-login switch as well.
  ASSERT_TRUE(c.loggedIn);
  b.t.Run(2.1);  // the banner comes: from then on, opening a category checks again
  // Cutting the network changes nothing in the component by itself. It notices when something
  // makes it check, which here is the opening of a category, and then isOnline falls to 0.
  b.backend.web.SetNetworkEnabled(false);
  b.Tap(b.Find("headerButtonContainer/italianButton"));
  b.t.Frame();
  EXPECT_EQ(c.isOnline, 0);
  // Goes back to the main menu, where the greyed cards are, and throws away the messages shown on
  // the way, so that the first case below starts with none.
  b.t.Run(0.5);
  b.Tap(b.Find("headerObject/backButton"));
  b.t.Run(1.5);
  b.toasts->TakeShown();

  struct Case {
    const char* path;
    const char* toast;
  };
  const Case mainMenu[] = {
      {"headerButtonContainer/gamesButton", "Internet connection required in order to play the games"},
      {"headerButtonContainer/memesButton", "Internet connection required to see the memes"},
      {"headerObject/shareButton", "Internet connection required to download and share sounds"},
  };
  for (const Case& k : mainMenu) {
    SCOPED_TRACE(k.path);
    b.Tap(b.Find(k.path));
    // The comparison is with a list of exactly one message, so a tap that shows nothing, or that
    // reaches both the overlay and the button beneath it, fails. Taking the messages also leaves
    // the list empty for the next case.
    EXPECT_EQ(b.toasts->TakeShown(), std::vector<std::string>{k.toast});
  }
  // The message must come instead of the feature, not along with it, so neither panel may have
  // opened.
  EXPECT_FALSE(b.Find("games").activeSelf());
  EXPECT_FALSE(b.Find("memes").activeSelf());

  b.Tap(b.Find("headerObject/sideMenuButton"));
  b.t.Run(0.5);
  // The links depend on the connection and share one text. The auto-login switch depends on being
  // signed in, so its overlay gives a different reason although the same lost connection caused
  // it.
  const Case side[] = {
      {"sideMenu/buttonAchievements", "Internet connection required for this link"},
      {"sideMenu/buttonLatestYoutube", "Internet connection required for this link"},
      {"sideMenu/buttonReddit", "Internet connection required for this link"},
      {"sideMenu/buttonInvite", "Internet connection required for this link"},
      {"sideMenu/autoLogin", "You need to be logged in to change auto-login preference"},
  };
  for (const Case& k : side) {
    SCOPED_TRACE(k.path);
    b.Tap(b.Find(k.path));
    EXPECT_EQ(b.toasts->TakeShown(), std::vector<std::string>{k.toast});
  }

  // Having the network back does not lift the overlays, since the component still holds its
  // offline result. The tap below makes it look again, and the single tap is enough both to go
  // online and to sign in.
  b.backend.web.SetNetworkEnabled(true);
  b.Tap(b.Find("sideMenu/loginButton"));  // the record says offline: check, then sign in
  b.t.Run(0.2);
  EXPECT_EQ(c.isOnline, 1);
  // The label names what the next tap would do, so "Logout" means that the user is now signed in.
  EXPECT_EQ(c.loginText->text, "Logout");
  // One overlay is checked for each kind of lock: a card of the main menu, a link of the side menu
  // and the auto-login switch, which needs the sign-in as well as the connection.
  EXPECT_FALSE(c.buttonMainGamesOffInternet->activeSelf());
  EXPECT_FALSE(c.buttonAchievementsOffInternet->activeSelf());
  EXPECT_FALSE(c.buttonAutoLoginOff->activeSelf());
  b.Tap(b.Find("sideMenu/buttonAchievements"));
  b.t.Run(0.5);
  EXPECT_NE(GamesServiceScreen::Current(), nullptr) << "signed in and online: the achievements screen";
}

TEST(MainSceneOnline, AFirstStartShowsTheTutorialWhoseSignInSignsTheUserIn) {
  Soundboard b;
  // Starts as a new user with the tutorial not done and auto-login off, so the values checked at
  // the end can only have been changed by the sign-in.
  b.Load(/*tutorialDone=*/false, /*autoLogin=*/false);
  C& c = b.Get<C>("playGamesController");
  b.t.Run(0.5);
  EXPECT_TRUE(c.tutorialMenu->IsOpen());
  EXPECT_TRUE(b.Find("tutorialBackBlocker").activeSelf());
  EXPECT_TRUE(b.Find("tutorialMenu/text1").activeSelf());
  // Three taps on the next button lead from text1 through text2 and text3 to buttons1. The pages
  // share one button, and the first page must stay hidden on each of them.
  const char* pages[] = {"text2", "text3", "buttons1"};
  for (const char* page : pages) {
    b.Tap(b.Find("tutorialMenu/nextButton"));
    b.t.Frame();
    EXPECT_TRUE(b.Find(std::string("tutorialMenu/") + page).activeSelf()) << page;
    EXPECT_FALSE(b.Find("tutorialMenu/text1").activeSelf());
  }
  // On the last page the next button is gone, so the user has to choose one of the buttons shown
  // there.
  EXPECT_FALSE(b.Find("tutorialMenu/nextButton").activeSelf());
  b.Tap(b.Find("tutorialMenu/signInButton"));
  // The second gives the sign-in its answer from the backend and the tutorial the time to close.
  b.t.Run(1);
  EXPECT_FALSE(c.tutorialMenu->IsOpen());
  EXPECT_FALSE(b.Find("tutorialBackBlocker").activeSelf());
  EXPECT_TRUE(c.loggedIn);
  // Signing in here also turns auto-login on, both in the switch the user sees and in the saved
  // record, so the two must agree.
  EXPECT_TRUE(c.toggleAutoLogin->isOn());
  auto& record = b.Get<PlayerPrefsManager>("saveDataManager");
  EXPECT_TRUE(record.tutorialDone);
  EXPECT_TRUE(record.autoLogin);
}

}  // namespace
}  // namespace vz
