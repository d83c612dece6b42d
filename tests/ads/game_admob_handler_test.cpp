#include "ads/game_admob_handler.h"

#include "app/player_prefs_manager.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/storage/paths.h"
#include "tests/platform/ads/ads_fixture.h"

namespace vz {
namespace {

// The evade scene in small: the record and the ad component, as "Game".
class GameAdmobHandlerTest : public test::AdsFixture {
 protected:
  GameAdmobHandlerTest() {
    Paths::SetDataDir(data.path);
    SceneManager::AddToBuild("Game", [this](SceneLoadContext& c) {
      record = &c.scene().CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      handler = &c.scene().CreateObject("admobHandler").AddComponent<GameAdmobHandler>();
      handler->saveDataManager = record;
      ++loads;
    });
    SceneManager::LoadScene("Game");
    Frames(4);  // Start, and the video's load
  }
  // Shows the video for the padlock's value; closes it after `seconds` (past its end: rewarded).
  void Watch(int value, double seconds = 13) {
    ASSERT_TRUE(ads->rewardedVideo().IsLoaded());
    handler->ShowRewardVideo(value);
    t.Run(seconds);
    Tap(*Find("rewardedVideoAd/closeButton"));
    Frames(3);
  }

  test::TempDir data;
  Ref<PlayerPrefsManager> record;
  Ref<GameAdmobHandler> handler;
  int loads = 0;
};

TEST_F(GameAdmobHandlerTest, BothSkinsOwedTheFirstRewardServesSkinOneAndTheSecondSkinThree) {
  Watch(2, 4);  // closed early: skin 3 stays owed
  EXPECT_TRUE(handler->video2);
  EXPECT_EQ(record->unlocked3, 0);
  Watch(1);
  EXPECT_EQ(record->unlocked1, 1) << "skin 1 is served first";
  EXPECT_EQ(record->unlocked3, 0);
  EXPECT_TRUE(handler->video2);
  Watch(7);  // marks nothing, serves what is owed
  EXPECT_EQ(record->unlocked3, 1);
  EXPECT_FALSE(handler->video1 || handler->video2);
}

TEST_F(GameAdmobHandlerTest, WithoutALoadedVideoAPadlockDoesNothing) {
  backend.web.SetNetworkEnabled(false);
  Watch(1, 4);  // the load after this close fails
  handler->video1 = false;
  ASSERT_FALSE(ads->rewardedVideo().IsLoaded());
  handler->ShowRewardVideo(1);
  handler->ShowRewardVideo(2);
  Frames(1);
  EXPECT_EQ(Find("rewardedVideoAd"), nullptr);
  EXPECT_FALSE(handler->video1 || handler->video2) << "nothing marked";
}

TEST_F(GameAdmobHandlerTest, TheInterstitialReloadsTheGameAtOnceAndShowsOverTheNewOne) {
  Frames(1);
  const int before = loads;
  Ref<GameAdmobHandler> asker = handler;
  asker->ShowInterstitial();
  Frames(1);
  EXPECT_EQ(loads, before + 1) << "a new game at once";
  EXPECT_EQ(asker, nullptr) << "the asker ended with its scene";
  EXPECT_EQ(Find("interstitialAd"), nullptr) << "not loaded yet";
  Frames(4);
  ASSERT_NE(Find("interstitialAd"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
  EXPECT_NE(Find("interstitialAd")->scene(), SceneManager::GetActiveScene()) << "kept over it";
}

}  // namespace
}  // namespace vz
