#pragma once

#include <filesystem>
#include <string>

#include "platform/ads/ad_request.h"
#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/routine.h"

namespace vz {

class AdScreen;
class MobileAds;

// What a rewarded video grants; the app decides what it unlocks.
struct Reward {
  std::string type = "reward";
  double amount = 1;
};

// The ads client's single rewarded-video object (MobileAds::rewardedVideo()). A loaded video plays
// full-screen through the video player; OnAdRewarded is raised only when it has played to its
// end, OnAdClosed when its screen closes, either way. A load that fails is tried again by itself
// after MobileAds::kRetrySeconds until one succeeds or another load is asked for.
class RewardBasedVideoAd : public Trackable {
 public:
  explicit RewardBasedVideoAd(MobileAds& client) : client_(client) {}

  static RewardBasedVideoAd* Instance();

  Event<> OnAdLoaded;
  Event<const Reward&> OnAdRewarded;
  Event<> OnAdClosed;

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return loaded_; }
  // Shows the loaded video; it is used up by showing.
  void Show();
  bool IsShown() const { return static_cast<bool>(screen_); }

 private:
  Routine Load(int load, std::string adUnitId);

  MobileAds& client_;
  int load_ = 0;  // a load that is no longer the latest stops where it is
  bool loaded_ = false;
  std::filesystem::path video_;
  std::string target_;
  Ref<AdScreen> screen_;
};

}  // namespace vz
