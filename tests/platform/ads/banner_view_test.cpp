/*
 * Follows a banner from its request to the screen and off it again, using the fixture's backend,
 * manual clock and recording address opener. Loading is asynchronous: LoadAd only starts it, and
 * the frames run afterwards bring the answer and the picture. Switching the web client's network
 * off and on produces the failures, and running the clock forward reaches the retry.
 */
#include "platform/ads/banner_view.h"

#include "platform/engine/log.h"
#include "platform/net/web_client.h"
#include "platform/render/pixel_picture.h"
#include "platform/ui/image.h"
#include "tests/platform/ads/ads_fixture.h"

namespace vz {
namespace {

using BannerViewTest = test::AdsFixture;

TEST_F(BannerViewTest, ALoadedBannerLiesCentredAtTheBottomAtTheStandardProportionAndATapOpensItsTarget) {
  BannerView banner(ids.soundboardBanner, AdSize::Banner, AdPosition::Bottom);
  banner.LoadAd(AdRequest::Builder().Build());
  EXPECT_FALSE(banner.IsShown());
  Frames(3);  // the ad's answer, then its picture
  ASSERT_TRUE(banner.IsShown());
  GameObject* strip = Find("adBanner/banner");
  ASSERT_NE(strip, nullptr);
  Layout::Update();
  // On the 1080 by 1920 screen this is x 124 and y 1790. The 832 by 130 strip keeps the proportion
  // of 320 by 50, which is 6.4.
  test::ExpectRect(Layout::WorldRect(*strip), (1080 - 832) / 2, 1920 - 130, 832, 130);
  EXPECT_FLOAT_EQ(BannerView::kWidth / BannerView::kHeight, 320.0f / 50.0f);
  const Image* picture = strip->GetComponent<Image>();
  ASSERT_TRUE(picture->sprite.pixels) << "the picture is decoded before it is shown";
  // The picture has more pixels than the strip's 832 units of width, so its size and the layout's
  // are separate values.
  EXPECT_EQ(picture->sprite.pixels->width(), 960);

  Tap(*strip);
  EXPECT_EQ(opened, std::vector<std::string>{"https://voskozarn.example.org/games"});
  // The scene's full-screen button lies under the strip, so a count of zero shows that the banner
  // kept the tap to itself.
  EXPECT_EQ(tapsBelow, 0);

  banner.Destroy();
  Frames(1);
  EXPECT_FALSE(banner.IsShown());
  EXPECT_EQ(Find("adBanner"), nullptr);
}

TEST_F(BannerViewTest, AFailedLoadIsTriedAgainAfterThirtySecondsAndADestroyedBannerNeverComesBack) {
  BannerView banner(ids.soundboardBanner, AdSize::Banner, AdPosition::Bottom);
  backend.web.SetNetworkEnabled(false);
  banner.LoadAd(AdRequest::Builder().Build());
  Frames(3);
  EXPECT_FALSE(banner.IsShown());
  EXPECT_TRUE(Log::Contains("Banner could not be loaded"));
  backend.web.SetNetworkEnabled(true);
  // Together with the few frames above this stays just short of thirty seconds; the 1.2 seconds
  // that follow pass it and leave time for the load.
  t.Run(29);
  EXPECT_FALSE(banner.IsShown()) << "not before its time";
  t.Run(1.2);
  EXPECT_TRUE(banner.IsShown());

  // Destroyed while its retry waits: the wait ends and nothing shows.
  BannerView gone(ids.soundboardBanner, AdSize::Banner, AdPosition::Bottom);
  backend.web.SetNetworkEnabled(false);
  gone.LoadAd(AdRequest::Builder().Build());
  // Lets the load fail first, so that Destroy meets a waiting retry and not a request under way.
  Frames(3);
  backend.web.SetNetworkEnabled(true);
  gone.Destroy();
  // Past the thirty seconds with the network back, when a retry that was still alive would have
  // succeeded.
  t.Run(31);
  EXPECT_FALSE(gone.IsShown());
}

TEST_F(BannerViewTest, ABannerEndsWithItsScene) {
  BannerView banner(ids.soundboardBanner, AdSize::Banner, AdPosition::Bottom);
  banner.LoadAd(AdRequest::Builder().Build());
  Frames(3);
  ASSERT_TRUE(banner.IsShown());
  // The banner object itself is still in scope here, so only the change of scene can have hidden
  // it.
  LoadScene("Other");
  EXPECT_FALSE(banner.IsShown()) << "it belonged to the scene that ended";
  EXPECT_EQ(Find("adBanner"), nullptr);
}

TEST_F(BannerViewTest, AUnitThatServesNoBannerIsNeverShown) {
  for (const std::string& unit : {ids.soundboardInterstitial, std::string("no-such-unit"), std::string("../probe")}) {
    SCOPED_TRACE(unit);
    BannerView banner(unit, AdSize::Banner, AdPosition::Bottom);
    banner.LoadAd(AdRequest::Builder().Build());
    // One frame more than the successful loads above need, so a banner that was merely late would
    // be noticed.
    Frames(4);
    EXPECT_FALSE(banner.IsShown());
  }
}

}  // namespace
}  // namespace vz
