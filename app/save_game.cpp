#include "app/save_game.h"

#include <type_traits>

#include "app/player_prefs_manager.h"

namespace vz {

// A "+1" per field, summed by the expansion; parentheses would break the sum.
#define VZ_COUNT_FIELD(type, name) +1  // NOLINT(bugprone-macro-parentheses)
static_assert(0 VZ_SAVE_GAME_FIELDS(VZ_COUNT_FIELD) == 46, "the save file has 46 members");
#undef VZ_COUNT_FIELD

// The record declares its fields by hand in its own order; a field missing there, or of another
// type, stops the build here rather than going unsaved.
#define VZ_CHECK_FIELD(type, name)                                              \
  static_assert(std::is_same_v<decltype(PlayerPrefsManager::name), type>,       \
                "PlayerPrefsManager::" #name " must have the type of SaveGame::" #name);
VZ_SAVE_GAME_FIELDS(VZ_CHECK_FIELD)
#undef VZ_CHECK_FIELD

SaveGame::SaveGame(const PlayerPrefsManager& prefs) : unknownMembers(prefs.unknownMembers) {
#define VZ_COPY_FIELD(type, name) name = prefs.name;
  VZ_SAVE_GAME_FIELDS(VZ_COPY_FIELD)
#undef VZ_COPY_FIELD
}

}  // namespace vz
