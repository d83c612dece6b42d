#pragma once

#include <cstddef>
#include <vector>

#include "app/player_data_fields.h"
#include "app/unknown_member.h"

namespace vz {

class PlayerPrefsManager;

// The snapshot of the player record that the save file holds: the record's 46 fields, declared
// in the file's member order, and the members of a newer version's file.
class SaveGame {
 public:
  // The largest save file that is read or written. Far above any real record (a few KB); the
  // writer refuses what the reader would refuse, so that nothing written is lost at the next start.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  // A newer version adds a few members; a file with more than this is not taken for one.
  static constexpr std::size_t kMaxUnknownMembers = 256;

  SaveGame() = default;
  explicit SaveGame(const PlayerPrefsManager& prefs);

#define VZ_DECLARE_FIELD(type, name) type name{};
  VZ_SAVE_GAME_FIELDS(VZ_DECLARE_FIELD)
#undef VZ_DECLARE_FIELD

  std::vector<UnknownMember> unknownMembers;  // in the order the file held them

  bool operator==(const SaveGame&) const = default;
};

}  // namespace vz
