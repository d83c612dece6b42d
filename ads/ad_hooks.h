#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_identifiers.h"
#include "platform/ads/ad_request.h"
#include "platform/engine/object_ref.h"

namespace vz {

class Behaviour;
class InterstitialAd;
class RewardBasedVideoAd;
struct Reward;

// What the three ad components do alike.
namespace ad_hooks {

// The deployment's identifiers (the installed ones, else our defaults).
const AdIdentifiers& Ids();

// A new, empty request: nothing about the user goes with a load.
inline AdRequest CreateNewRequest() { return AdRequest::Builder().Build(); }

// Destroys the earlier interstitial, if any, and loads a new one of the unit into it; it shows as
// soon as it has loaded, over whatever scene is active then. Its loaded handler needs nothing of
// the asker, so it outlives the asker's scene.
void RequestInterstitial(std::shared_ptr<InterstitialAd>& interstitial, const std::string& adUnitId);
// The loaded handler: shows the ad when it reports itself loaded.
void HandleOnAdLoaded(InterstitialAd& sender);

// A component's link to the ads client: at its start the client is initialised and the component's
// handlers subscribed to the client's rewarded video; they are removed when the component ends with
// its scene, so a reward is handled only by the component of the scene in which it was earned.
class RewardedVideoEvents {
 public:
  RewardedVideoEvents() = default;
  ~RewardedVideoEvents() { Remove(); }
  RewardedVideoEvents(const RewardedVideoEvents&) = delete;
  RewardedVideoEvents& operator=(const RewardedVideoEvents&) = delete;

  // The handlers run only while `owner` lives. Null when no ads client is installed.
  RewardBasedVideoAd* Start(Behaviour& owner, std::function<void(const Reward&)> rewarded, std::function<void()> closed);
  void Remove();

 private:
  Ref<RewardBasedVideoAd> video_;
  int rewarded_ = 0, closed_ = 0;
};

}  // namespace ad_hooks
}  // namespace vz
