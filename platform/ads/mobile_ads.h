#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/routine_host.h"

namespace vz {

class RewardBasedVideoAd;

// The ads client: house ads of the makers, served by their backend (/v1/ads/UNIT), with no
// tracking: a request names its ad unit and nothing else, and nothing of what was shown is kept.
// Installed as Service<MobileAds> by the app's runtime; the ad objects (BannerView,
// InterstitialAd, the single RewardBasedVideoAd) reach it there. Every event they raise comes
// from its routines, which the runtime steps at each frame's end: on the main thread.
class MobileAds {
 public:
  // A banner or rewarded video whose load failed is loaded again after this long (real time), so
  // a short outage does not leave it missing for the rest of the scene.
  static constexpr double kRetrySeconds = 30;

  // `base`: the backend's address; `cacheDir`: where the rewarded video is kept for the player.
  MobileAds(std::string base, std::filesystem::path cacheDir);
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // The installed client, or null.
  static MobileAds* Instance();

  // The app's identifier, as the deployment's settings name it; logged once, sent nowhere.
  void Initialize(const std::string& appId);
  bool initialized() const { return initialized_; }

  // The client's single rewarded-video object.
  RewardBasedVideoAd& rewardedVideo() { return *rewardedVideo_; }

  // Opens an ad's target address with the desktop's handler (`openAddress`), only when it is an
  // http or https address; anything else is refused with a log line.
  void OpenTarget(const std::string& address);
  // How an address is handed to the desktop; set by the runtime (by argument vector, never a
  // shell). Unset, the address is only logged.
  std::function<void(const std::string&)> openAddress;

  const std::string& base() const { return base_; }
  const std::filesystem::path& cacheDir() const { return cacheDir_; }
  RoutineHost& routines() { return routines_; }

 private:
  std::string base_;
  std::filesystem::path cacheDir_;
  bool initialized_ = false;
  RoutineHost routines_;
  std::unique_ptr<RewardBasedVideoAd> rewardedVideo_;
};

}  // namespace vz
