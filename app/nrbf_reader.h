#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/save_game.h"

namespace vz {

// Reads a save file: an MS-NRBF stream whose root object is a SaveGame. Safe on any input: it
// never reads past the bytes given, and what it allocates is bounded by their size.
//
// Accepted, as a .NET serializer may write them: any BinaryLibrary ids and names; any positive
// object ids; members in any order, matched by name; members the record does not have (Int32,
// Boolean or String) are skipped; texts as BinaryObjectString, ObjectNull or a MemberReference
// to an earlier BinaryObjectString; length prefixes of one to five bytes, minimal or not; bytes
// after MessageEnd, which a .NET reader never looks at.
// Rejected: anything else, among it a root of another class, a missing, repeated or differently
// typed member, a Boolean byte other than 0 or 1, text that is not UTF-8, a repeated object id.
class NrbfReader {
 public:
  static std::optional<SaveGame> ReadSaveGame(std::span<const std::uint8_t> bytes);
};

}  // namespace vz
