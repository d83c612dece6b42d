#include "ads/ad_hooks.h"

#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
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
  interstitial->OnAdLoaded.AddListener(&HandleOnAdLoaded);
  interstitial->LoadAd(CreateNewRequest());
}

void HandleOnAdLoaded(InterstitialAd& sender) {
  if (sender.IsLoaded()) sender.Show();
}

RewardBasedVideoAd* RewardedVideoEvents::Subscribe(std::function<void(const Reward&)> rewarded,
                                                   std::function<void()> closed) {
  Remove();
  RewardBasedVideoAd* video = RewardBasedVideoAd::Instance();
  if (!video) return nullptr;
  video_ = video;
  rewarded_ = video->OnAdRewarded.AddListener(std::move(rewarded));
  closed_ = video->OnAdClosed.AddListener(std::move(closed));
  return video;
}

void RewardedVideoEvents::Remove() {
  if (RewardBasedVideoAd* video = video_.get()) {
    video->OnAdRewarded.RemoveListener(rewarded_);
    video->OnAdClosed.RemoveListener(closed_);
  }
  video_ = nullptr;
}

}  // namespace vz::ad_hooks
