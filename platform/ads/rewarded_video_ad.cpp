/*
 * Fetches one video into the cache folder in a routine and hands it to an ad screen to play.
 * LoadAd numbers the load and starts it; Load keeps the result and sets loaded_, which Show clears
 * again before wiring the screen's callbacks to the events.
 */
#include "platform/ads/rewarded_video_ad.h"

#include <system_error>

#include "platform/ads/ad_screen.h"
#include "platform/ads/house_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/engine/log.h"

namespace vz {

RewardBasedVideoAd* RewardBasedVideoAd::Instance() {
  MobileAds* ads = MobileAds::Instance();
  return ads ? &ads->rewardedVideo() : nullptr;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  loaded_ = false;
  client_.routines().Start(Load(++load_, adUnitId));
}

Routine RewardBasedVideoAd::Load(int load, std::string adUnitId) {
  Ref<RewardBasedVideoAd> self = this;
  const std::filesystem::path folder = client_.cacheDir() / "ads";
  while (true) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    HouseAd ad = co_await HouseAd::Load(client_.base(), adUnitId, HouseAd::Format::Rewarded, folder / "rewarded_video.webm");
    // The object may be gone or a newer LoadAd may have raised load_ while this waited, so self is
    // tested before any member is read.
    if (!self || load_ != load) co_return;
    if (ad.loaded) {
      video_ = ad.video;
      target_ = ad.target;
      loaded_ = true;
      OnAdLoaded.Invoke();
      co_return;
    }
    Log::Error("Rewarded video could not be loaded: " + ad.error);
    co_await WaitForSecondsRealtime{MobileAds::kRetrySeconds};
    if (!self || load_ != load) co_return;
  }
}

void RewardBasedVideoAd::Show() {
  if (!loaded_) return;
  loaded_ = false;
  Ref<RewardBasedVideoAd> self = this;
  AdScreen* screen = AdScreen::ShowVideo("rewardedVideoAd", video_, target_);
  if (!screen) {
    OnAdClosed.Invoke();
    return;
  }
  screen->onWatched = [self] {
    if (self) self->OnAdRewarded.Invoke(Reward{});
  };
  screen->onClosed = [self] {
    if (!self) return;
    // Cleared before the event, so a handler that asks IsShown() already reads false.
    self->screen_ = nullptr;
    self->OnAdClosed.Invoke();
  };
  screen_ = screen;
}

}  // namespace vz
