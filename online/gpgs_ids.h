#pragma once

#include <string>

namespace vz {

// The identifiers of the app's achievements and leaderboards, in their fixed order.
#define VZ_GPGS_IDS(X) \
  X(achievement_up_to_date) \
  X(leaderboard_slappers_hall_of_fame) \
  X(achievement_a_pair_of_ace_basses) \
  X(achievement_unbelievable) \
  X(achievement_my_favorites) \
  X(leaderboard_slappers_puzzle_solvers) \
  X(achievement_i_love_bass) \
  X(achievement_slap) \
  X(achievement_tropical_bass) \
  X(achievement_zarn) \
  X(achievement_its_a_secret) \
  X(achievement_voskozarns_personal_stalker) \
  X(achievement_long_time_slapper) \
  X(leaderboard_slappers_quiz_records) \
  X(achievement_multiple_tester) \
  X(achievement_among_the_memes) \
  X(achievement_noob) \
  X(achievement_seasoned_puzzle_slapper) \
  X(achievement_repeating_puzzler) \
  X(achievement_get_some_stickers) \
  X(achievement_lord_of_the_memes) \
  X(achievement_i_am_the_king_of_bass) \
  X(achievement_true_slapper) \
  X(achievement_pro) \
  X(achievement_know_it_all) \
  X(achievement_wow) \
  X(achievement_omg) \
  X(achievement_repeat_offender)

// The identifiers of the app's achievements and leaderboards on the games service. Each defaults
// to its constant's name, which the makers' backend's content uses as its key; a deployment whose
// service issued other identifiers sets them in config.toml's [gpgs_ids] table.
class GPGSIds {
 public:
#define VZ_GPGS_ID(name) static inline std::string name = #name;
  VZ_GPGS_IDS(VZ_GPGS_ID)
#undef VZ_GPGS_ID

  // Takes [gpgs_ids] of the settings: a value of 1 to 100 letters, digits, "_" or "-" replaces its
  // constant's; anything else is logged and the default kept.
  static void Configure();
};

}  // namespace vz
