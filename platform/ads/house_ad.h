#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/routine.h"
#include "platform/render/sprite.h"

namespace vz {

// The ad of one unit as the makers' backend serves it: the answer of /v1/ads/UNIT, then its
// picture (decoded, so a broken one is a failed load, never a broken screen) or its video (kept in
// a file, since the player plays files).
struct HouseAd {
  enum class Format { Banner, Interstitial, Rewarded };

  bool loaded = false;
  std::string error;   // why the load failed
  std::string target;  // the address a tap opens; empty for none
  Sprite picture;      // banners and interstitials
  std::filesystem::path video;  // rewarded videos

  // Loads the unit's ad from `base` (the backend's address). The requests carry the unit's id and
  // nothing else. A rewarded video is written to `videoFile` and must open as a video.
  static RoutineOf<HouseAd> Load(std::string base, std::string unitId, Format format, std::filesystem::path videoFile);
};

}  // namespace vz
