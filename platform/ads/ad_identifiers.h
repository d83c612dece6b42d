#pragma once

#include <string>

namespace vz {

// The app identifier and the seven ad units, one set per deployment: config.toml's [ads] table
// (app_id, soundboard_banner, ...), each by default our own, which the makers' backend serves.
#define VZ_AD_UNITS(X)                                                     \
  X(soundboardBanner, "soundboard_banner", "vz-soundboard-banner")         \
  X(soundboardInterstitial, "soundboard_interstitial", "vz-soundboard-interstitial") \
  X(soundboardRewarded, "soundboard_rewarded", "vz-soundboard-rewarded")   \
  X(evadeInterstitial, "evade_interstitial", "vz-evade-interstitial")      \
  X(evadeRewarded, "evade_rewarded", "vz-evade-rewarded")                  \
  X(puzzleInterstitial, "puzzle_interstitial", "vz-puzzle-interstitial")   \
  X(puzzleRewarded, "puzzle_rewarded", "vz-puzzle-rewarded")

struct AdIdentifiers {
  static constexpr const char* kDefaultAppId = "vz-house-ads";

  std::string appId = kDefaultAppId;
#define VZ_AD_UNIT_FIELD(field, key, fallback) std::string field = fallback;
  VZ_AD_UNITS(VZ_AD_UNIT_FIELD)
#undef VZ_AD_UNIT_FIELD

  // From config.toml's [ads]; a key that is missing, empty or not a text keeps its default.
  static AdIdentifiers FromSettings();
};

}  // namespace vz
