#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_request.h"

namespace vz {

enum class AdSize { Banner };  // the standard banner: 320 x 50
enum class AdPosition { Bottom };

// A banner of one ad unit: once loaded it shows at the bottom of the screen of the scene that was
// active when it loaded (a strip of the standard banner proportion, centred) until it is
// destroyed or its scene ends. A tap opens its target. A load that fails is tried again by itself
// after MobileAds::kRetrySeconds.
class BannerView {
 public:
  // The strip's size in the canvas's reference units: 320 x 50 density-independent points on a
  // phone as wide as the canvas (about 411 of them).
  static constexpr float kWidth = 832, kHeight = 130;

  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();  // destroys it
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  // Takes it off the screen and ends its load; it shows again only after a new LoadAd.
  void Destroy();
  bool IsShown() const;

  const std::string& adUnitId() const { return adUnitId_; }

  struct State;

 private:
  std::string adUnitId_;
  std::shared_ptr<State> state_;
};

}  // namespace vz
