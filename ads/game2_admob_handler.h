#pragma once

#include <memory>

#include "ads/ad_hooks.h"
#include "platform/engine/behaviour.h"

namespace vz {

class Game2Controller;
class InterstitialAd;
class PlayerPrefsManager;
class RewardBasedVideoAd;
struct Reward;

// The puzzle's ads: the rewarded video behind the locked card back, and the interstitial after a
// good score, which also starts a fresh puzzle.
class Game2AdmobHandler : public Behaviour {
 public:
  Ref<RewardBasedVideoAd> rewardedVideo;
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<Game2Controller> game2Controller;  // the level-1 controller, whose buttons the reward refreshes
  std::shared_ptr<InterstitialAd> interstitial;

  void Start() override;

  // Also loads "Loading Screen 3" at once: the ad shows over the new puzzle when it has loaded.
  void ShowInterstitial();
  void ShowRewardVideo();

 private:
  void RequestInterstitial();
  void RequestRewardVideo();
  void HandleRewardBasedVideoRewarded(const Reward& reward);
  void HandleRewardBasedVideoClosed();

  ad_hooks::RewardedVideoEvents events_;
};

}  // namespace vz
