/*
 * Plays rewarded videos on the client's single video object and counts its loaded, rewarded and
 * closed events. A test loads, shows, lets time run and closes by tapping the button, then
 * compares the counts. The reward hangs on reaching the end of the video and the close event on
 * the user, so the two are checked apart. Failed loads are tried again by the client after thirty
 * seconds, which the network test times.
 */
#include "platform/ads/rewarded_video_ad.h"

#include "platform/ads/ad_screen.h"
#include "platform/engine/log.h"
#include "platform/net/web_client.h"
#include "platform/render/pixel_picture.h"
#include "platform/video/video_player.h"
#include "tests/platform/ads/ads_fixture.h"

namespace vz {
namespace {

class RewardedVideoAdTest : public test::AdsFixture {
 protected:
  // The members below are initialized before this body runs, so the video reference and the
  // counters are ready when the listeners capture them.
  RewardedVideoAdTest() {
    video.OnAdLoaded.AddListener([this] { ++loads; });
    video.OnAdRewarded.AddListener([this](const Reward&) { ++rewards; });
    video.OnAdClosed.AddListener([this] { ++closes; });
  }
  void Load() {
    video.LoadAd(AdRequest::Builder().Build(), ids.soundboardRewarded);
    Frames(3);
  }
  void Close() { Tap(*Find("rewardedVideoAd/closeButton")); }

  RewardBasedVideoAd& video = ads->rewardedVideo();
  int loads = 0, rewards = 0, closes = 0;
};

TEST_F(RewardedVideoAdTest, TheRewardComesOnlyWhenTheVideoHasPlayedToItsEndAndClosingComesAfter) {
  EXPECT_EQ(RewardBasedVideoAd::Instance(), &video) << "the client's single object";
  Load();
  ASSERT_TRUE(video.IsLoaded());
  EXPECT_EQ(loads, 1);
  video.Show();
  EXPECT_FALSE(video.IsLoaded());
  ASSERT_TRUE(video.IsShown());
  VideoPlayer* player = Find("rewardedVideoAd")->GetComponent<VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_GT(player->targetPicture->width(), 0) << "its first frame at once";
  EXPECT_TRUE(Active("rewardedVideoAd/closeButton")) << "the user may give up at any time";

  // The checks stand at 11.5 and 12.5 s after Show, and the video's end falls between them.
  t.Run(11.5);
  EXPECT_EQ(rewards, 0) << "not before the end";
  EXPECT_TRUE(player->isPlaying());
  t.Run(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 0) << "closing is the user's";
  t.Run(5);
  EXPECT_EQ(rewards, 1) << "one reward per video";
  Close();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(video.IsShown());
  Frames(1);
  EXPECT_EQ(Find("rewardedVideoAd"), nullptr);
}

TEST_F(RewardedVideoAdTest, AVideoClosedBeforeItsEndGrantsNothingAndANewOneMustBeLoaded) {
  Load();
  video.Show();
  t.Run(6);
  Close();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rewards, 0);
  // 6 s and 10 s make 16 s since Show, well past the point where the video would have ended.
  t.Run(10);
  EXPECT_EQ(rewards, 0) << "the closed video's end never comes";
  EXPECT_FALSE(video.IsLoaded());
  video.Show();
  EXPECT_FALSE(video.IsShown()) << "nothing loaded: nothing shown";
  Load();
  EXPECT_TRUE(video.IsLoaded());
}

TEST_F(RewardedVideoAdTest, WithTheNetworkOffNothingLoadsAndTheClientsRetryBringsTheVideoBackAfterThirtySeconds) {
  backend.web.SetNetworkEnabled(false);
  Load();
  EXPECT_FALSE(video.IsLoaded());
  EXPECT_TRUE(Log::Contains("Rewarded video could not be loaded: Cannot connect to destination host"));
  t.Run(31);
  EXPECT_FALSE(video.IsLoaded()) << "still off: tried again and failed again";
  backend.web.SetNetworkEnabled(true);
  // The failed retry at about 30 s starts a new wait, so the next one is due at about 60 s. 31 s
  // and 30.5 s reach 61.5 s, just past it.
  t.Run(30.5);
  EXPECT_TRUE(video.IsLoaded());
  EXPECT_EQ(loads, 1);

  // A newer load replaces a retry that waits.
  backend.web.SetNetworkEnabled(false);
  Load();
  backend.web.SetNetworkEnabled(true);
  video.LoadAd(AdRequest::Builder().Build(), ids.puzzleRewarded);
  Frames(3);
  EXPECT_TRUE(video.IsLoaded());
  // Outlasts the replaced load's wait. The count stays at two: one from the earlier retry and one
  // from the newer load.
  t.Run(31);
  EXPECT_EQ(loads, 2) << "the replaced load's retry does not come";
}

TEST_F(RewardedVideoAdTest, AVideoShownJustBeforeASceneLoadPlaysOnOverTheNewScene) {
  Load();
  video.Show();
  LoadScene("Game2");
  EXPECT_TRUE(video.IsShown());
  t.Run(13);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(tapsBelow, 0);
}

}  // namespace
}  // namespace vz
