/*
 * Takes interstitial ads through loading, showing, tapping, closing and destroying, with time
 * moved on by hand. LoadAd answers some frames later, so the tests step frames before they look
 * for a result. A showing is judged from outside, by whether the object named interstitialAd can
 * be found, and a loaded ad is used up by one Show. Taps are checked both by what they open and by
 * what reaches the scene below.
 */
#include "platform/ads/interstitial_ad.h"

#include "platform/ads/ad_screen.h"
#include "platform/engine/log.h"
#include "platform/net/web_client.h"
#include "platform/ui/image.h"
#include "tests/platform/ads/ads_fixture.h"

namespace vz {
namespace {

using InterstitialAdTest = test::AdsFixture;

TEST_F(InterstitialAdTest, ItLoadsOnceShowsFullScreenOverTheSceneAndItsCloseButtonComesAfterThreeSeconds) {
  auto ad = InterstitialAd::Create(ids.soundboardInterstitial);
  int loadedEvents = 0;
  ad->OnAdLoaded.AddListener([&](InterstitialAd& sender) {
    ++loadedEvents;
    EXPECT_EQ(&sender, ad.get());
    EXPECT_TRUE(sender.IsLoaded());
  });
  ad->LoadAd(AdRequest::Builder().Build());
  EXPECT_FALSE(ad->IsLoaded());
  Frames(4);
  ASSERT_EQ(loadedEvents, 1);
  EXPECT_EQ(Find("interstitialAd"), nullptr) << "shown only when asked";

  ad->Show();
  EXPECT_FALSE(ad->IsLoaded()) << "used up by showing";
  ASSERT_TRUE(ad->IsShown());
  GameObject* picture = Find("interstitialAd/ad");
  ASSERT_NE(picture, nullptr);
  Layout::Update();
  test::ExpectRect(Layout::WorldRect(*picture), 0, 0, 1080, 1920);
  ASSERT_TRUE(picture->GetComponent<Image>()->sprite.pixels);
  EXPECT_FALSE(Active("interstitialAd/closeButton"));

  // 2.9 s and then 0.2 s put the two checks at 2.9 and 3.1 s after Show, on either side of the
  // three seconds.
  t.Run(2.9);
  EXPECT_FALSE(Active("interstitialAd/closeButton"));
  Tap(*picture);
  EXPECT_EQ(opened, std::vector<std::string>{"https://voskozarn.example.org/memes"});
  EXPECT_EQ(tapsBelow, 0) << "the ad takes every tap";
  t.Run(0.2);
  ASSERT_TRUE(Active("interstitialAd/closeButton"));
  Tap(*Find("interstitialAd/closeButton"));
  Frames(1);
  EXPECT_FALSE(ad->IsShown());
  EXPECT_EQ(Find("interstitialAd"), nullptr);
  ad->Show();
  EXPECT_EQ(Find("interstitialAd"), nullptr) << "one showing per load";
  EXPECT_EQ(loadedEvents, 1);
}

TEST_F(InterstitialAdTest, OneAskedForJustBeforeASceneLoadOutlivesItsAskerAndShowsOverTheNewScene) {
  {
    auto ad = InterstitialAd::Create(ids.evadeInterstitial);
    ad->OnAdLoaded.AddListener([](InterstitialAd& sender) {
      // Goes through the sender, because the local pointer is gone by the time the load finishes.
      if (sender.IsLoaded()) sender.Show();
    });
    ad->LoadAd(AdRequest::Builder().Build());
  }  // the asker is gone with its scene
  LoadScene("Game");
  Frames(4);
  ASSERT_NE(Find("interstitialAd"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
  // Kept across loads, and over the active scene's own UI.
  const std::vector<Scene*> scenes = t.engine().LoadedScenes();
  EXPECT_EQ(scenes.front(), SceneManager::GetActiveScene());
  // The last loaded scene is not the active one, so replacing the active scene leaves the ad
  // alone.
  EXPECT_EQ(Find("interstitialAd")->scene(), scenes.back());
  Tap(*Find("interstitialAd/ad"));
  EXPECT_EQ(tapsBelow, 0);

  LoadScene("Game");  // another reload while it is up: it stays
  EXPECT_TRUE(Active("interstitialAd/ad"));
}

TEST_F(InterstitialAdTest, AFailedLoadIsNeverShownNorTriedAgainAndDestroyEndsALoadOrAShowing) {
  auto ad = InterstitialAd::Create(ids.puzzleInterstitial);
  int loadedEvents = 0;
  ad->OnAdLoaded.AddListener([&](InterstitialAd&) { ++loadedEvents; });
  backend.web.SetNetworkEnabled(false);
  ad->LoadAd(AdRequest::Builder().Build());
  Frames(3);
  backend.web.SetNetworkEnabled(true);
  // Longer than the thirty seconds after which a rewarded video is tried again, so a retry here
  // would have shown up as a loaded event.
  t.Run(40);
  EXPECT_EQ(loadedEvents, 0);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(Log::Contains("Interstitial could not be loaded: Cannot connect to destination host"));

  ad->LoadAd(AdRequest::Builder().Build());
  // Destroyed before a frame has passed, so the load is still under way. The same object can be
  // loaded again afterwards, as the next steps do.
  ad->Destroy();
  Frames(4);
  EXPECT_EQ(loadedEvents, 0) << "a destroyed ad's load is dropped";

  ad->LoadAd(AdRequest::Builder().Build());
  Frames(4);
  ASSERT_EQ(loadedEvents, 1);
  ad->Show();
  ASSERT_NE(Find("interstitialAd"), nullptr);
  ad->Destroy();
  Frames(1);
  EXPECT_EQ(Find("interstitialAd"), nullptr);
}

}  // namespace
}  // namespace vz
