#pragma once

#include <string>

#include "backend/content_table.h"

namespace vz::backend {

// One ad unit of the content's ads.json: the house ad it serves. A banner and an interstitial are
// a picture with the address a tap on it opens; a rewarded video is a clip (and may have an
// address too). Media paths lie under the public content, so /content serves them.
struct AdUnitDefinition {
  std::string id;
  std::string format;   // "banner", "interstitial" or "rewarded"
  std::string picture;  // banners and interstitials
  std::string video;    // rewarded videos
  std::string target;   // an http or https address, or empty

  // Throws std::invalid_argument (or a JSON error) for a definition it cannot use.
  static AdUnitDefinition FromJson(const nlohmann::json& item);
};

using AdTable = ContentTable<AdUnitDefinition>;

}  // namespace vz::backend
