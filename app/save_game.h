#pragma once

#include "app/player_data_fields.h"

namespace vz {

class PlayerPrefsManager;

// The snapshot of the player record that the save file holds: the record's 46 fields, declared
// in the file's member order.
class SaveGame {
 public:
  SaveGame() = default;
  explicit SaveGame(const PlayerPrefsManager& prefs);

#define VZ_DECLARE_FIELD(type, name) type name{};
  VZ_SAVE_GAME_FIELDS(VZ_DECLARE_FIELD)
#undef VZ_DECLARE_FIELD

  bool operator==(const SaveGame&) const = default;
};

}  // namespace vz
