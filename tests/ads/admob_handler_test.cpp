/*
 * Checks the ad handler inside a loaded scene, with the fixture's helpers starting the scene,
 * running time and watching videos. The tests cover when the banner appears, which sound a
 * rewarded video unlocks, what happens with no network, and how subscriptions and interstitials
 * end. The reward tests depend on one rule: a request marks a flag, and the flag stays up until a
 * video is watched through.
 */
#include "ads/admob_handler.h"

#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "tests/ads/ads_scene.h"

namespace vz {
namespace {

using AdmobHandlerTest = test::AdsScene;

TEST_F(AdmobHandlerTest, WithTheTutorialDoneTheBannerComesTwoSecondsAfterStartAndHidingItKeepsTheMenuCheck) {
  Start(true);
  EXPECT_TRUE(ads->initialized());
  EXPECT_FALSE(MenuOpeningChecks()) << "no banner yet: a menu opening checks nothing";
  // 1.8 and then 0.3 seconds put the two checks on either side of the 2 second mark.
  t.Run(1.8);
  EXPECT_EQ(handler->bannerView, nullptr);
  t.Run(0.3);
  ASSERT_NE(handler->bannerView, nullptr);
  Frames(3);
  EXPECT_TRUE(handler->bannerView->IsShown());
  EXPECT_NE(Find("adBanner/banner"), nullptr);
  EXPECT_TRUE(MenuOpeningChecks());

  handler->HideBanner();
  Frames(1);
  EXPECT_EQ(Find("adBanner"), nullptr);
  EXPECT_NE(handler->bannerView, nullptr) << "remembered";
  EXPECT_TRUE(MenuOpeningChecks()) << "the check still runs once a banner was created";
}

TEST_F(AdmobHandlerTest, WithTheTutorialNotDoneTheBannerWaitsForItsCloseAndComesOncePerSceneLoad) {
  // The second pass loads the scene anew and expects the same results, counter 1 included, which
  // shows that the count starts over with each load.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    Start(false);
    t.Run(3);
    EXPECT_EQ(handler->bannerView, nullptr) << "not after 2 seconds";
    EXPECT_FALSE(MenuOpeningChecks());
    CloseTutorial();
    ASSERT_NE(handler->bannerView, nullptr);
    EXPECT_EQ(handler->counter, 1);
    EXPECT_TRUE(handler->bannerView->IsShown());
    EXPECT_TRUE(MenuOpeningChecks());

    // The banner is hidden first; otherwise the last check could not tell a banner left showing
    // from one brought back.
    handler->HideBanner();
    tutorial->Open();
    t.Run(1);
    CloseTutorial();
    EXPECT_FALSE(handler->bannerView->IsShown()) << "a later close brings no banner";
    EXPECT_EQ(handler->counter, 1);
  }
}

TEST_F(AdmobHandlerTest, AnOwedRewardStaysOwedWhenItsVideoIsClosedEarlyAndIsServedFirstByTheNextReward) {
  Start(true);
  ASSERT_TRUE(ads->rewardedVideo().IsLoaded()) << "loaded at start";
  // Indexes count from 0 and flags from 1: index 2 marks lockedSound3, whose reward sets wtf.
  handler->ShowRewardVideo(2);
  EXPECT_TRUE(handler->lockedSound3);
  Watch(5);  // closed early
  EXPECT_EQ(record->wtf, 0);
  EXPECT_TRUE(handler->lockedSound3) << "still owed";
  ASSERT_TRUE(ads->rewardedVideo().IsLoaded()) << "the next video, loaded after the close";

  // Two flags are now up, lockedSound3 and lockedSound6, but one video serves only one of them.
  handler->ShowRewardVideo(5);
  Watch();
  EXPECT_EQ(record->wtf, 1) << "the older flag is served first";
  EXPECT_EQ(record->quorvel, 0);
  EXPECT_FALSE(handler->lockedSound3);
  EXPECT_TRUE(handler->lockedSound6);

  // The valid indexes are 0 to 6, so 7 lies just past the end, and -1 below lies just before the
  // start.
  handler->ShowRewardVideo(7);  // marks nothing, but serves what is still owed
  Watch();
  EXPECT_EQ(record->quorvel, 1);
  EXPECT_FALSE(handler->lockedSound6);

  handler->ShowRewardVideo(-1);  // nothing owed, nothing marked: the reward does nothing
  Watch();
  // In index order, so the two ones expected stand at places 2 and 5, the indexes asked for above.
  const int fields[] = {record->nani, record->megalovaniaKazoo, record->wtf, record->simps,
                        record->cervello, record->quorvel, record->dontDoItPlease};
  EXPECT_EQ(std::vector<int>(std::begin(fields), std::end(fields)), (std::vector<int>{0, 0, 1, 0, 0, 1, 0}));
}

TEST_F(AdmobHandlerTest, EachOfTheSevenIndexesUnlocksItsOwnSound) {
  Start(true);
  // Pointers to members let the loop read the field that belongs to index i; the order here is the
  // mapping under test.
  std::int32_t PlayerPrefsManager::* const fields[] = {
      &PlayerPrefsManager::nani,     &PlayerPrefsManager::megalovaniaKazoo, &PlayerPrefsManager::wtf,
      &PlayerPrefsManager::simps,    &PlayerPrefsManager::cervello,         &PlayerPrefsManager::quorvel,
      &PlayerPrefsManager::dontDoItPlease};
  for (int i = 0; i < AdmobHandler::kLockedSounds; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(ads->rewardedVideo().IsLoaded());
    handler->ShowRewardVideo(i);
    Watch();
    EXPECT_EQ(record.get()->*fields[i], 1);
    // Only later fields are checked for 0, as the earlier ones were set by previous rounds on the
    // same record.
    for (int j = i + 1; j < AdmobHandler::kLockedSounds; ++j) EXPECT_EQ(record.get()->*fields[j], 0) << j;
  }
}

TEST_F(AdmobHandlerTest, WithTheNetworkOffEveryRewardedButtonDoesNothingUntilTheClientsRetryBringsTheVideoBack) {
  // Switched off before Start, so that the load made at start is the one that fails.
  backend.web.SetNetworkEnabled(false);
  Start(true);
  ASSERT_FALSE(ads->rewardedVideo().IsLoaded());
  for (int i = 0; i < AdmobHandler::kLockedSounds; ++i) handler->ShowRewardVideo(i);
  Frames(1);
  EXPECT_EQ(Find("rewardedVideoAd"), nullptr);
  // Three of the seven flags are sampled: first, middle and last. A flag left up here would be
  // served by the video watched below in place of index 4.
  EXPECT_FALSE(handler->lockedSound1 || handler->lockedSound4 || handler->lockedSound7) << "nothing marked";

  backend.web.SetNetworkEnabled(true);
  // The half second past the retry interval leaves time for the new load to finish.
  t.Run(MobileAds::kRetrySeconds + 0.5);
  ASSERT_TRUE(ads->rewardedVideo().IsLoaded());
  handler->ShowRewardVideo(4);
  EXPECT_NE(Find("rewardedVideoAd"), nullptr);
  Watch();
  EXPECT_EQ(record->cervello, 1);
}

TEST_F(AdmobHandlerTest, TheSubscriptionsEndWithTheSceneSoALaterRewardIsNotHandledByIt) {
  Start(true);
  // The video belongs to the ads client, not the scene, so it can still be asked after the scene
  // change; listeners left on it would outlast their handler.
  RewardBasedVideoAd& video = ads->rewardedVideo();
  EXPECT_EQ(video.OnAdRewarded.ListenerCount(), 1u);
  EXPECT_EQ(video.OnAdClosed.ListenerCount(), 1u);
  LoadScene("Game");
  EXPECT_EQ(video.OnAdRewarded.ListenerCount(), 0u);
  EXPECT_EQ(video.OnAdClosed.ListenerCount(), 0u);
}

TEST_F(AdmobHandlerTest, ShowInterstitialReplacesTheEarlierOneAndShowsTheNewOneWhenItHasLoaded) {
  Start(true);
  handler->ShowInterstitial();
  // This copy of the shared pointer keeps the first ad alive after the handler lets go of it, so
  // that its state can still be read.
  std::shared_ptr<InterstitialAd> first = handler->interstitial;
  handler->ShowInterstitial();
  EXPECT_NE(handler->interstitial, first);
  // Both requests were made before a frame ran, so the first ad is replaced while still loading;
  // these frames let the second one finish.
  Frames(4);
  EXPECT_FALSE(first->IsShown()) << "destroyed before it loaded";
  EXPECT_TRUE(handler->interstitial->IsShown());
  EXPECT_NE(Find("interstitialAd"), nullptr);
}

}  // namespace
}  // namespace vz
