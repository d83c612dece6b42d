#pragma once

#include <memory>

#include "ads/ad_hooks.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

namespace vz {

class BannerView;
class InterstitialAd;
class PlayGamesController;
class PlayerPrefsManager;
class RewardBasedVideoAd;
class SideMenu;
struct Reward;

// The soundboard's ads: the banner at the bottom from the end of the first-run tutorial on, the
// memes feed's interstitials, and the rewarded videos that unlock seven locked sounds. It also runs
// the menu-opening connectivity check while a banner has been created.
class AdmobHandler : public Behaviour {
 public:
  // The banner created last; remembered after it is hidden.
  std::unique_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitial;
  Ref<RewardBasedVideoAd> rewardedVideo;
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<PlayGamesController> loadingManager;
  Ref<SideMenu> tutorial;
  int counter = 0;  // banners requested by the tutorial's closing
  // A rewarded video has been started for locked sound 1 to 7 and its reward is still owed.
  bool lockedSound1 = false, lockedSound2 = false, lockedSound3 = false, lockedSound4 = false,
       lockedSound5 = false, lockedSound6 = false, lockedSound7 = false;

  AdmobHandler();
  ~AdmobHandler() override;

  void Start() override;

  // Bound to the tutorial side menu's state change: its first close brings the first banner.
  void ClosingTutorial();
  // Bound to every menu opening of the soundboard.
  void BannerOnMenuOpening();
  void ShowInterstitial();
  void HideBanner();
  // The locked sounds' controls, with 0 to 6.
  void ShowRewardVideo(int whichSound);

  static constexpr int kLockedSounds = 7;

  // For the layout, which makes room for the banner while it is shown: its height in the canvas's
  // units.
  bool BannerShown() const;
  static float BannerHeight();

 private:
  // The owed-reward flag of a locked sound's index, in the order the flags are served.
  bool* OwedFlag(int index);
  Routine BannerRoutine();
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardVideo();
  void HandleRewardBasedVideoRewarded(const Reward& reward);
  void HandleRewardBasedVideoClosed();

  ad_hooks::RewardedVideoEvents events_;
};

}  // namespace vz
