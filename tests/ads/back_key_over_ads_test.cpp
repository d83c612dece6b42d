// The device's back key while a full-screen ad lies over a scene: it is the ad's, never the scene's.
#include "app/back_button.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "tests/platform/ads/ads_fixture.h"

namespace vz {
namespace {

// Puts a back button that counts its clicks into the fixture's scene and ties the device's key to
// it, so a rise in backs means the key reached the scene and not the ad.
class BackKeyOverAdsTest : public test::AdsFixture {
 protected:
  BackKeyOverAdsTest() {
    GameObject& canvas = *SceneManager::GetActiveScene()->Find("canvas");
    GameObject& back = canvas.AddChild("backButton");
    back.layout = LayoutBox::Rect(20, 20, 140, 140);
    back.AddComponent<Image>();
    Button& button = back.AddComponent<Button>();
    button.onClick.AddListener([this] { ++backs; });
    SceneManager::GetActiveScene()->CreateObject("backKey").AddComponent<BackButton>().backButton = &button;
    Frames(1);
  }
  // Presses and releases Escape in separate frames, so each call is one whole press and the next
  // call starts a fresh one.
  void BackKey() {
    t.engine().input().QueueKey(Key::Escape, true);
    t.Frame();
    t.engine().input().QueueKey(Key::Escape, false);
    t.Frame();
  }
  int backs = 0;
};

TEST_F(BackKeyOverAdsTest, AnInterstitialTakesTheKeyAndClosesByItOnlyOnceItsCloseButtonIsShown) {
  BackKey();
  EXPECT_EQ(backs, 1) << "no ad: the scene's back button";
  auto ad = InterstitialAd::Create(ids.soundboardInterstitial);
  ad->LoadAd(AdRequest::Builder().Build());
  Frames(4);
  ad->Show();
  BackKey();
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(ad->IsShown()) << "not closable yet";
  // Three seconds bring up the close button; before that the key is swallowed with no effect on
  // the ad or the scene.
  t.Run(3);
  BackKey();
  EXPECT_EQ(backs, 1) << "the key closed the ad and nothing else";
  EXPECT_FALSE(ad->IsShown());
  BackKey();
  EXPECT_EQ(backs, 2);
}

TEST_F(BackKeyOverAdsTest, ARewardedVideoClosedByTheKeyGrantsNothing) {
  RewardBasedVideoAd& video = ads->rewardedVideo();
  int rewards = 0, closes = 0;
  video.OnAdRewarded.AddListener([&](const Reward&) { ++rewards; });
  video.OnAdClosed.AddListener([&] { ++closes; });
  video.LoadAd(AdRequest::Builder().Build(), ids.evadeRewarded);
  Frames(3);
  video.Show();
  t.Run(2);
  BackKey();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(backs, 0);
  // With the 2 seconds already watched this makes 14, more than the 13 that the other ad tests
  // allow for a reward, so a late grant would show.
  t.Run(12);
  EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace vz
