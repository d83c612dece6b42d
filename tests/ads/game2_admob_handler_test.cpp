/*
 * Tries the ad component inside a small puzzle scene: a rewarded video that opens the locked
 * start, and an interstitial tied to posting a score. Start builds the scene, hooks the component
 * to the puzzle's callbacks and runs a few frames so that a video can load from the local backend.
 * The tests then tap, let time pass and look for the ad's object. Start has to come first, since f
 * and handler are empty until then.
 */
#include "ads/game2_admob_handler.h"

#include "platform/ads/interstitial_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/audio/audio_system.h"
#include "platform/net/web_frame_pump.h"
#include "tests/games/puzzle/puzzle_fixture.h"
#include "tests/platform/services/local_backend.h"

namespace vz {
namespace {

// The puzzle in small with its ad component, wired as the layout wires it, against the makers'
// backend.
class Game2AdmobHandlerTest : public ::testing::Test {
 protected:
  void Start(std::function<void(PlayerPrefsManager&)> record = {}) {
    f = std::make_unique<test::PuzzleFixture>(std::move(record));
    // The web client and the ad routines are created outside the puzzle's engine; tying them to
    // its frames lets f->t move requests and loads on.
    PumpWebClientEachFrame(f->t.engine(), backend.web);
    ads->routines().StepEachFrame(f->t.engine());
    GameObject& object = SceneManager::GetActiveScene()->CreateObject("admobHandler");
    handler = &object.AddComponent<Game2AdmobHandler>();
    handler->saveDataManager = f->record;
    handler->game2Controller = &f->Level(0);
    // The callbacks hold a Ref and test it, since the handler can end with its scene while a
    // callback is still held.
    Ref<Game2AdmobHandler> h = handler;
    f->Level(0).showRewardVideo = [h] {
      if (h) h->ShowRewardVideo();
    };
    f->resetter->showInterstitial = [h] {
      if (h) h->ShowInterstitial();
    };
    Frames(4);  // Start, and the video's load
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) f->t.Frame();
  }
  // Searches all loaded scenes, because an ad's object need not live in the active one. Gives the
  // first match, or null if there is none.
  GameObject* Kept(const std::string& path) {
    for (Scene* scene : f->t.engine().LoadedScenes())
      if (auto found = scene->FindAll(path); !found.empty()) return found.front();
    return nullptr;
  }

  test::Installed<AudioSystem> audio;
  test::LocalBackend backend;
  test::TempDir cache;
  // Built from backend.base and cache.path, so it must stay declared below both.
  test::Installed<MobileAds> ads{backend.base, cache.path};
  std::unique_ptr<test::PuzzleFixture> f;
  Ref<Game2AdmobHandler> handler;

  void SetUp() override { audio->Open({.simulated = true}); }
};

TEST_F(Game2AdmobHandlerTest, TheLockedStartShowsTheVideoAndItsRewardTakesThePadlockAwayWithoutStartingTheGame) {
  Start([](PlayerPrefsManager& r) { r.skin2 = 2; });
  ASSERT_TRUE(ads->rewardedVideo().IsLoaded());
  f->Tap(*f->startButton);
  ASSERT_NE(Kept("rewardedVideoAd"), nullptr);
  EXPECT_TRUE(f->startButton->activeSelf()) << "the game does not start";
  EXPECT_FALSE(f->resetter->isGameStarted);
  EXPECT_TRUE(f->startLocked->activeSelf());

  // Runs past the end of the video: the reward comes without a tap on the close button.
  f->t.Run(13);
  EXPECT_TRUE(f->record->unlocked4);
  EXPECT_FALSE(f->startLocked->activeSelf()) << "the padlock goes";
  EXPECT_TRUE(f->startText->activeSelf()) << "and the caption returns";
  EXPECT_FALSE(f->resetter->isGameStarted);
}

TEST_F(Game2AdmobHandlerTest, AVideoClosedEarlyUnlocksNothingAndNoVideoMeansNothingHappens) {
  Start([](PlayerPrefsManager& r) { r.skin2 = 2; });
  f->Tap(*f->startButton);
  f->t.Run(4);
  backend.web.SetNetworkEnabled(false);  // so the load after the close fails
  f->Tap(*Kept("rewardedVideoAd/closeButton"));
  // Together with the 4 seconds played before the close this makes 14, longer than the 13 that
  // earn the reward in the test above.
  f->t.Run(10);
  EXPECT_FALSE(f->record->unlocked4);
  EXPECT_TRUE(f->startLocked->activeSelf());
  ASSERT_FALSE(ads->rewardedVideo().IsLoaded());
  f->Tap(*f->startButton);
  Frames(1);
  EXPECT_EQ(Kept("rewardedVideoAd"), nullptr);
  EXPECT_FALSE(f->resetter->isGameStarted);
}

TEST_F(Game2AdmobHandlerTest, APostOf35OrFewerShowsAnInterstitialAndReloadsThePuzzleAndOneOf36DoesNeither) {
  for (int guesses : {35, 36}) {
    SCOPED_TRACE(guesses);
    Start();
    Game2Controller::countGuesses = guesses;
    f->resetter->OnButtonPostToLeaderboardPuzzle();
    ASSERT_EQ(f->games.requests.size(), 1u) << "the post is made either way";
    EXPECT_EQ(f->games.requests[0].amount, guesses);
    Frames(1);
    if (guesses == 35) {
      EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen 3") << "reloaded at once";
      Frames(4);
      ASSERT_NE(Kept("interstitialAd"), nullptr) << "shown over the new scene";
      EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen 3");
    } else {
      EXPECT_EQ(SceneManager::ActiveSceneName(), "Game2");
      Frames(4);
      EXPECT_EQ(Kept("interstitialAd"), nullptr);
    }
    // Ends this pass's engine before the next Start, whose assignment would otherwise build the
    // new fixture while the old one still lived.
    f.reset();
  }
}

}  // namespace
}  // namespace vz
