/*
 * Chooses the ad identifiers, loads interstitials that show themselves, and ties a component's
 * handlers to the client's rewarded video. RewardedVideoEvents::Start keeps the video and both
 * listener ids, which Remove needs to detach exactly those handlers.
 */
#include "ads/ad_hooks.h"

#include "platform/ads/interstitial_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/service.h"

namespace vz::ad_hooks {

const AdIdentifiers& Ids() {
  static const AdIdentifiers defaults;
  const AdIdentifiers* installed = Service<AdIdentifiers>::Get();
  return installed ? *installed : defaults;
}

void RequestInterstitial(std::shared_ptr<InterstitialAd>& interstitial, const std::string& adUnitId) {
  if (interstitial) interstitial->Destroy();
  interstitial = InterstitialAd::Create(adUnitId);
  // Subscribed before LoadAd, so that even a load that finishes at once finds the handler.
  interstitial->OnAdLoaded.AddListener(&HandleOnAdLoaded);
  interstitial->LoadAd(CreateNewRequest());
}

void HandleOnAdLoaded(InterstitialAd& sender) {
  if (sender.IsLoaded()) sender.Show();
}

RewardBasedVideoAd* RewardedVideoEvents::Start(Behaviour& owner, std::function<void(const Reward&)> rewarded,
                                               std::function<void()> closed) {
  // A second Start would overwrite the ids and leave the earlier handlers attached, so those go
  // first.
  Remove();
  MobileAds* ads = MobileAds::Instance();
  if (!ads) return nullptr;
  ads->Initialize(Ids().appId);
  RewardBasedVideoAd& video = ads->rewardedVideo();
  video_ = &video;
  Ref<Behaviour> alive = &owner;
  rewarded_ = video.OnAdRewarded.AddListener([alive, rewarded = std::move(rewarded)](const Reward& reward) {
    if (alive) rewarded(reward);
  });
  closed_ = video.OnAdClosed.AddListener([alive, closed = std::move(closed)] {
    if (alive) closed();
  });
  return &video;
}

void RewardedVideoEvents::Remove() {
  // The ids mean something only to the video in video_; before Start, or on a repeated call, there
  // is nothing to detach.
  if (RewardBasedVideoAd* video = video_.get()) {
    video->OnAdRewarded.RemoveListener(rewarded_);
    video->OnAdClosed.RemoveListener(closed_);
  }
  video_ = nullptr;
}

}  // namespace vz::ad_hooks
