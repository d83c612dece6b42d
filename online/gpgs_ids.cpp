/*
 * Replaces the built-in service identifiers with valid ones from the settings; code that copies an
 * identifier before Configure runs gets its default.
 */
#include "online/gpgs_ids.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"
#include "platform/storage/settings.h"

namespace vz {
namespace {

// The identifiers go into the service's request paths.
bool PlainId(const std::string& id) {
  // Taking each byte as unsigned char keeps values above 127 within what isalnum accepts.
  return !id.empty() && id.size() <= 100 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

void Take(const char* name, std::string& id) {
  std::string value = Settings::GetString(std::string("gpgs_ids.") + name, "");
  if (value.empty()) return;
  if (PlainId(value))
    id = value;
  else
    Log::Error(std::string("Settings: gpgs_ids.") + name + " is not an identifier; " + id + " is used");
}

}  // namespace

void GPGSIds::Configure() {
#define VZ_GPGS_TAKE(name) Take(#name, name);
  // Expands to one Take per listed name.
  VZ_GPGS_IDS(VZ_GPGS_TAKE)
#undef VZ_GPGS_TAKE
}

}  // namespace vz
