/*
 * Offers a rewarded video that unlocks one saved item, and an interstitial whose request goes
 * together with a scene load. Start subscribes and loads the first video; each close loads
 * another, ahead of the next ShowRewardVideo.
 */
#include "ads/game2_admob_handler.h"

#include "app/player_prefs_manager.h"
#include "games/puzzle/game2_controller.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/scene_manager.h"

namespace vz {

void Game2AdmobHandler::Start() {
  rewardedVideo = events_.Start(
      *this, [this](const Reward& reward) { HandleRewardBasedVideoRewarded(reward); },
      [this] { HandleRewardBasedVideoClosed(); });
  RequestRewardVideo();
}

void Game2AdmobHandler::ShowInterstitial() { RequestInterstitial(); }

void Game2AdmobHandler::RequestInterstitial() {
  ad_hooks::RequestInterstitial(interstitial, ad_hooks::Ids().puzzleInterstitial);
  SceneManager::LoadScene("Loading Screen 3");
}

void Game2AdmobHandler::ShowRewardVideo() {
  // A press before the video has loaded does nothing.
  if (rewardedVideo && rewardedVideo->IsLoaded()) rewardedVideo->Show();
}

void Game2AdmobHandler::RequestRewardVideo() {
  if (rewardedVideo) rewardedVideo->LoadAd(ad_hooks::CreateNewRequest(), ad_hooks::Ids().puzzleRewarded);
}

void Game2AdmobHandler::HandleRewardBasedVideoRewarded(const Reward&) {
  // With a single reward to earn, no owed flag is needed. The field is set first, so that it
  // already holds when the buttons refresh.
  if (saveDataManager) saveDataManager->unlocked4 = true;
  if (game2Controller) game2Controller->GetButtons();
}

void Game2AdmobHandler::HandleRewardBasedVideoClosed() { RequestRewardVideo(); }

}  // namespace vz
