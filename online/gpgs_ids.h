#pragma once

namespace vz {

// The identifiers of the app's achievements and leaderboards on the games service. The values
// are this deployment's own: each is the constant's name, which the local player profile uses
// as its key.
class GPGSIds {
 public:
  static constexpr const char* achievement_up_to_date = "achievement_up_to_date";
  static constexpr const char* leaderboard_slappers_hall_of_fame = "leaderboard_slappers_hall_of_fame";
  static constexpr const char* achievement_a_pair_of_ace_basses = "achievement_a_pair_of_ace_basses";
  static constexpr const char* achievement_unbelievable = "achievement_unbelievable";
  static constexpr const char* achievement_my_favorites = "achievement_my_favorites";
  static constexpr const char* leaderboard_slappers_puzzle_solvers = "leaderboard_slappers_puzzle_solvers";
  static constexpr const char* achievement_i_love_bass = "achievement_i_love_bass";
  static constexpr const char* achievement_slap = "achievement_slap";
  static constexpr const char* achievement_tropical_bass = "achievement_tropical_bass";
  static constexpr const char* achievement_zarn = "achievement_zarn";
  static constexpr const char* achievement_its_a_secret = "achievement_its_a_secret";
  static constexpr const char* achievement_voskozarns_personal_stalker = "achievement_voskozarns_personal_stalker";
  static constexpr const char* achievement_long_time_slapper = "achievement_long_time_slapper";
  static constexpr const char* leaderboard_slappers_quiz_records = "leaderboard_slappers_quiz_records";
  static constexpr const char* achievement_multiple_tester = "achievement_multiple_tester";
  static constexpr const char* achievement_among_the_memes = "achievement_among_the_memes";
  static constexpr const char* achievement_noob = "achievement_noob";
  static constexpr const char* achievement_seasoned_puzzle_slapper = "achievement_seasoned_puzzle_slapper";
  static constexpr const char* achievement_repeating_puzzler = "achievement_repeating_puzzler";
  static constexpr const char* achievement_get_some_stickers = "achievement_get_some_stickers";
  static constexpr const char* achievement_lord_of_the_memes = "achievement_lord_of_the_memes";
  static constexpr const char* achievement_i_am_the_king_of_bass = "achievement_i_am_the_king_of_bass";
  static constexpr const char* achievement_true_slapper = "achievement_true_slapper";
  static constexpr const char* achievement_pro = "achievement_pro";
  static constexpr const char* achievement_know_it_all = "achievement_know_it_all";
  static constexpr const char* achievement_wow = "achievement_wow";
  static constexpr const char* achievement_omg = "achievement_omg";
  static constexpr const char* achievement_repeat_offender = "achievement_repeat_offender";
};

}  // namespace vz
