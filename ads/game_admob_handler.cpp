/*
 * Offers rewarded videos for two skins and an interstitial whose request goes together with a
 * restart. ShowRewardVideo notes in a flag which skin was asked for, because the reward handler
 * gets no skin from the client and can only go by the flags.
 */
#include "ads/game_admob_handler.h"

#include "app/player_prefs_manager.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/scene_manager.h"

namespace vz {

void GameAdmobHandler::Start() {
  rewardedVideo = events_.Start(
      *this, [this](const Reward& reward) { HandleRewardBasedVideoRewarded(reward); },
      [this] { HandleRewardBasedVideoClosed(); });
  RequestRewardVideo();
}

void GameAdmobHandler::ShowInterstitial() { RequestInterstitial(); }

void GameAdmobHandler::RequestInterstitial() {
  ad_hooks::RequestInterstitial(interstitial, ad_hooks::Ids().evadeInterstitial);
  SceneManager::LoadScene("Game");
}

void GameAdmobHandler::ShowRewardVideo(int value) {
  // Leaves before a flag is set, so a press without a loaded video owes nothing.
  if (!rewardedVideo || !rewardedVideo->IsLoaded()) return;
  if (value == 2)
    video2 = true;
  else if (value == 1)
    video1 = true;
  rewardedVideo->Show();
}

void GameAdmobHandler::RequestRewardVideo() {
  if (rewardedVideo) rewardedVideo->LoadAd(ad_hooks::CreateNewRequest(), ad_hooks::Ids().evadeRewarded);
}

// One owed skin per reward, skin 1 first; a flag stays owed until a reward serves it.
void GameAdmobHandler::HandleRewardBasedVideoRewarded(const Reward&) {
  // With both flags set, the first reward sets unlocked1 and the next one unlocked3.
  if (video1) {
    if (saveDataManager) saveDataManager->unlocked1 = 1;
    video1 = false;
  } else if (video2) {
    if (saveDataManager) saveDataManager->unlocked3 = 1;
    video2 = false;
  }
}

void GameAdmobHandler::HandleRewardBasedVideoClosed() { RequestRewardVideo(); }

}  // namespace vz
