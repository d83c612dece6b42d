#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/shared_text.h"

namespace vz {

// A member of the save file that this version's record does not have, as a newer version of the
// app would add one: kept as read so that it is written back and the newer version finds it.
struct UnknownMember {
  std::string name{};
  std::uint8_t primitiveType = 0;     // its MS-NRBF primitive type, or 0 for a String member
  std::vector<std::uint8_t> value{};  // a primitive's value, the bytes as the file holds them
  SharedText text{};                  // a String member's text
  bool operator==(const UnknownMember&) const = default;
};

}  // namespace vz
