#pragma once

#include <memory>

#include "ads/ad_hooks.h"
#include "platform/engine/behaviour.h"

namespace vz {

class InterstitialAd;
class PlayerPrefsManager;
class RewardBasedVideoAd;
struct Reward;

// The evade game's ads: the rewarded videos behind the padlocks of skins 1 and 3, and the
// interstitial of the restart, which loads a new game at once and shows over it.
class GameAdmobHandler : public Behaviour {
 public:
  Ref<RewardBasedVideoAd> rewardedVideo;
  std::shared_ptr<InterstitialAd> interstitial;
  Ref<PlayerPrefsManager> saveDataManager;
  bool video1 = false;  // reward owed for skin 1
  bool video2 = false;  // reward owed for skin 3

  void Start() override;

  // Also loads "Game" at once: the ad shows over the new game when it has loaded.
  void ShowInterstitial();
  // The padlocks: 1 for skin 1, 2 for skin 3.
  void ShowRewardVideo(int value);

 private:
  void RequestInterstitial();
  void RequestRewardVideo();
  void HandleRewardBasedVideoRewarded(const Reward& reward);
  void HandleRewardBasedVideoClosed();

  ad_hooks::RewardedVideoEvents events_;
};

}  // namespace vz
