// The soundboard's ads as the scene wires them: the banner routine and the tutorial's close, the
// room the screen makes for the banner, the side menu's button that hides it, and the category
// cards' menu-opening hook.
#include <gtest/gtest.h>

#include "ads/admob_handler.h"
#include "app/player_prefs_manager.h"
#include "online/play_games_controller.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/side_menu.h"
#include "sharing/meme_manager.h"
#include "tests/scenes/soundboard.h"

namespace vz {
namespace {

using test::Soundboard;

float MainMenuHeight(Soundboard& b) {
  Layout::Update();
  return Layout::WorldRect(b.Find("mainMenu")).height;
}

TEST(MainSceneAds, AReturningUsersBannerComesAfterTwoSecondsTheScreenEndsAboveItAndTheSideMenuHidesIt) {
  Soundboard b;
  b.Load();
  auto& ads = b.Get<AdmobHandler>("admobHandler");
  EXPECT_EQ(ads.loadingManager.get(), &b.Get<PlayGamesController>("playGamesController"));
  EXPECT_EQ(MainMenuHeight(b), 1920);
  b.t.Run(2.1);
  ASSERT_TRUE(ads.BannerShown());
  b.t.Frame();
  EXPECT_EQ(MainMenuHeight(b), 1920 - BannerView::kHeight) << "the random button stays in reach";
  b.Tap(b.Find("headerObject/sideMenuButton"));
  b.t.Frame();
  EXPECT_FALSE(ads.BannerShown());
  EXPECT_NE(ads.bannerView, nullptr);
  EXPECT_EQ(MainMenuHeight(b), 1920);

  // The banner was created: a category's opening checks the connection.
  b.Tap(b.Find("sideMenuShade"));
  b.t.Run(0.5);
  b.backend.web.SetNetworkEnabled(false);
  b.Tap(b.Find("headerButtonContainer/catchphrasesButton"));
  b.t.Frame();
  EXPECT_EQ(b.Get<PlayGamesController>("playGamesController").isOnline, 0);
}

TEST(MainSceneAds, AFirstStartsBannerWaitsForTheTutorialsClose) {
  Soundboard b;
  b.Load(/*tutorialDone=*/false, /*autoLogin=*/false);
  auto& ads = b.Get<AdmobHandler>("admobHandler");
  auto& c = b.Get<PlayGamesController>("playGamesController");
  EXPECT_EQ(ads.tutorial.get(), c.tutorialMenu.get());
  b.t.Run(3);
  EXPECT_EQ(ads.bannerView, nullptr);
  b.Tap(b.Find("tutorialMenu/skipButton"));
  b.t.Run(1);
  ASSERT_FALSE(c.tutorialMenu->IsOpen());
  EXPECT_EQ(ads.counter, 1);
  EXPECT_TRUE(ads.BannerShown());
}

TEST(MainSceneAds, ALockedSoundsTwinPlaysItsVideoWhoseEndUnlocksTheSoundOnTheNextFrame) {
  Soundboard b;
  b.Load();
  b.t.Run(0.5);
  GameObject& twin = b.Find("reactions/wtfLocked");
  GameObject& sound = b.Find("reactions/wtf");
  EXPECT_TRUE(twin.activeSelf());
  EXPECT_FALSE(sound.activeSelf());
  twin.GetComponent<Button>()->onClick.Invoke();  // the twin's tap, wherever its list is scrolled
  EXPECT_TRUE(b.Get<AdmobHandler>("admobHandler").lockedSound3);
  b.t.Run(13);
  EXPECT_EQ(b.Get<PlayerPrefsManager>("saveDataManager").wtf, 1);
  b.t.Frame();
  EXPECT_TRUE(sound.activeSelf());
  EXPECT_FALSE(twin.activeSelf());
}

TEST(MainSceneAds, TheMemesFeedsInterstitialIsTheAdComponentsAndShowsOverTheSoundboard) {
  Soundboard b;
  b.Load();
  b.Get<MemeManager>("memeManager").showInterstitial();  // what its countdown asks for
  auto& ads = b.Get<AdmobHandler>("admobHandler");
  ASSERT_NE(ads.interstitial, nullptr);
  b.t.Run(0.2);
  EXPECT_TRUE(ads.interstitial->IsShown());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainScene");
}

}  // namespace
}  // namespace vz
