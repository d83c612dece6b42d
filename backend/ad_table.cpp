/*
 * Turns one JSON entry of the ad table into a checked ad unit, or throws with a message that says
 * which rule the entry breaks.
 */
#include "backend/ad_table.h"

namespace vz::backend {
namespace {

bool WebAddress(const std::string& address) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::string prefix = scheme;
    if (address.size() > prefix.size() && address.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

}  // namespace

AdUnitDefinition AdUnitDefinition::FromJson(const nlohmann::json& item) {
  AdUnitDefinition ad;
  // at() throws a JSON error for a missing key, while value() below gives an empty string, which
  // the later checks judge.
  ad.id = item.at("id").get<std::string>();
  ad.format = item.at("format").get<std::string>();
  ad.picture = item.value("picture", std::string());
  ad.video = item.value("video", std::string());
  ad.target = item.value("target", std::string());
  if (ad.id.empty()) throw std::invalid_argument("an ad unit needs an id");
  const bool pictured = ad.format == "banner" || ad.format == "interstitial";
  if (!pictured && ad.format != "rewarded")
    throw std::invalid_argument(ad.id + ": format must be banner, interstitial or rewarded");
  // A banner with just a video is refused here, and so is a rewarded unit with just a picture.
  if (pictured ? ad.picture.empty() : ad.video.empty())
    throw std::invalid_argument(ad.id + ": a " + ad.format + " needs " + (pictured ? "a picture" : "a video"));
  // The app opens the address on a tap: only a web address is served, never a file or a program.
  if (!ad.target.empty() && !WebAddress(ad.target))
    throw std::invalid_argument(ad.id + ": target must be an http or https address");
  return ad;
}

}  // namespace vz::backend
