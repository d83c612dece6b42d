/*
 * Builds one AdIdentifiers set from the "ads." settings, field by field through the VZ_AD_UNITS
 * list.
 */
#include "platform/ads/ad_identifiers.h"

#include "platform/storage/settings.h"

namespace vz {
namespace {

std::string Identifier(const std::string& key, const std::string& fallback) {
  std::string value = Settings::GetString("ads." + key, "");
  return value.empty() ? fallback : value;
}

}  // namespace

// A new AdIdentifiers already holds the defaults, so each field serves as its own fallback.
AdIdentifiers AdIdentifiers::FromSettings() {
  AdIdentifiers ids;
  ids.appId = Identifier("app_id", ids.appId);
#define VZ_AD_UNIT_READ(field, key, fallback) ids.field = Identifier(key, ids.field);
  VZ_AD_UNITS(VZ_AD_UNIT_READ)
#undef VZ_AD_UNIT_READ
  return ids;
}

}  // namespace vz
