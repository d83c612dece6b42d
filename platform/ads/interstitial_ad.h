#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_request.h"
#include "platform/ads/house_ad.h"
#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"

namespace vz {

class AdScreen;

// A full-screen picture ad of one unit. It outlives whoever asked for it: its load goes on across
// scene loads (the ads client holds it meanwhile), and when it shows, it shows over the scene that
// is active then, with a close button after kCloseDelaySeconds. A load that fails is not tried
// again: the ad is simply never shown.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  static constexpr double kCloseDelaySeconds = 3;

  static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);

  // Raised on the main thread when the ad has loaded, with the ad itself. A handler must not
  // reach into a scene that may have ended by then: it gets the ad and nothing else.
  Event<InterstitialAd&> OnAdLoaded;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  // Shows it full-screen when loaded; once shown it is used up.
  void Show();
  // Ends its load, or takes it off the screen.
  void Destroy();
  bool IsShown() const { return static_cast<bool>(screen_); }

  const std::string& adUnitId() const { return adUnitId_; }

 private:
  explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  // Holds the ad, so it loads and shows even when its asker's scene has ended.
  static Routine Load(std::shared_ptr<InterstitialAd> self, int load, std::string base);

  std::string adUnitId_;
  int load_ = 0;  // a load that is no longer the latest is dropped
  bool loaded_ = false;
  HouseAd ad_;
  Ref<AdScreen> screen_;
};

}  // namespace vz
