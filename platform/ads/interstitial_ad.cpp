/*
 * Takes an interstitial from load to screen to closing. LoadAd starts a routine that fills ad_ and
 * raises OnAdLoaded; Show hands the content to an AdScreen and empties ad_, so another showing
 * needs another LoadAd.
 */
#include "platform/ads/interstitial_ad.h"

#include "platform/ads/ad_screen.h"
#include "platform/ads/mobile_ads.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace vz {

// The constructor is private, so make_shared cannot reach it. The object must be owned by a
// shared_ptr, since LoadAd and Show call shared_from_this.
std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::LoadAd(const AdRequest&) {
  MobileAds* ads = MobileAds::Instance();
  if (!ads) return;
  loaded_ = false;
  ads->routines().Start(Load(shared_from_this(), ++load_, ads->base()));
}

Routine InterstitialAd::Load(std::shared_ptr<InterstitialAd> self, int load, std::string base) {
  HouseAd ad = co_await HouseAd::Load(std::move(base), self->adUnitId_, HouseAd::Format::Interstitial, {});
  // A later LoadAd or a Destroy has raised the counter meanwhile, so this result is dropped and no
  // event is raised.
  if (self->load_ != load) co_return;
  if (!ad.loaded) {
    Log::Error("Interstitial could not be loaded: " + ad.error);
    co_return;
  }
  self->ad_ = std::move(ad);
  self->loaded_ = true;
  self->OnAdLoaded.Invoke(*self);
}

void InterstitialAd::Show() {
  if (!loaded_) return;
  loaded_ = false;
  AdScreen* screen = AdScreen::ShowPicture("interstitialAd", ad_.picture, ad_.target, kCloseDelaySeconds);
  // Emptied only after the screen has been given the picture and the target.
  ad_ = HouseAd{};
  if (!screen) return;
  // The screen keeps the ad alive while it is up.
  screen->onClosed = [keep = shared_from_this()] { keep->screen_ = nullptr; };
  screen_ = screen;
}

void InterstitialAd::Destroy() {
  ++load_;
  loaded_ = false;
  ad_ = HouseAd{};
  if (AdScreen* screen = screen_.get()) {
    // Cleared first, so closing from here does not call back into this ad.
    screen->onClosed = nullptr;
    screen->Close();
  }
  screen_ = nullptr;
}

}  // namespace vz
