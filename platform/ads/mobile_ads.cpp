/*
 * Holds what the ad objects share: the backend address, the cache folder, the routines and the
 * rewarded video. It also decides which tapped addresses are handed on to the desktop.
 */
#include "platform/ads/mobile_ads.h"

#include <algorithm>
#include <cctype>

#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"

namespace vz {
namespace {

// A web address with a host, and nothing in it that a handler could take for more than one word.
bool WebAddress(const std::string& address) {
  // Read as unsigned, so bytes above 127 do not turn negative and count as control characters.
  if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return false;
  for (std::string scheme : {"http://", "https://"}) {
    if (address.size() <= scheme.size() || address[scheme.size()] == '/') continue;
    if (std::equal(scheme.begin(), scheme.end(), address.begin(),
                   [](char want, char got) { return std::tolower(static_cast<unsigned char>(got)) == want; }))
      return true;
  }
  return false;
}

}  // namespace

MobileAds::MobileAds(std::string base, std::filesystem::path cacheDir)
    : base_(std::move(base)), cacheDir_(std::move(cacheDir)), rewardedVideo_(std::make_unique<RewardBasedVideoAd>(*this)) {}

// Defined here because the header only declares RewardBasedVideoAd, and its unique_ptr needs the
// full type to delete it.
MobileAds::~MobileAds() = default;

MobileAds* MobileAds::Instance() { return Service<MobileAds>::Get(); }

void MobileAds::Initialize(const std::string& appId) {
  if (initialized_) return;
  initialized_ = true;
  Log::Info("Ads initialised: " + appId);
}

void MobileAds::OpenTarget(const std::string& address) {
  // An ad without a target is normal, so a tap on it passes without a log line.
  if (address.empty()) return;
  if (!WebAddress(address)) {
    std::string shown = address;  // without control characters, so it cannot forge log lines
    std::replace_if(shown.begin(), shown.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; }, '?');
    Log::Error("Ad target refused: \"" + shown + "\" is not an http or https address");
    return;
  }
  if (openAddress)
    openAddress(address);
  else
    Log::Info("Ad target: " + address);
}

}  // namespace vz
