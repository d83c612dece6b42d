/*
 * Checks the table of achievement and leaderboard identifiers: that they are distinct and not
 * empty, and that the settings can replace single ones. The identifiers are shared, changeable
 * values, so a test that replaces one must put it back.
 */
#include "online/gpgs_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/log.h"
#include "platform/storage/settings.h"

namespace vz {
namespace {

TEST(GPGSIdsTest, TwentyEightDistinctIdentifiers) {
  // A set drops duplicates, so its size equals the number of listed names only if no two share a
  // value.
  const std::set<std::string> ids = {
      GPGSIds::achievement_up_to_date,
      GPGSIds::leaderboard_slappers_hall_of_fame,
      GPGSIds::achievement_a_pair_of_ace_basses,
      GPGSIds::achievement_unbelievable,
      GPGSIds::achievement_my_favorites,
      GPGSIds::leaderboard_slappers_puzzle_solvers,
      GPGSIds::achievement_i_love_bass,
      GPGSIds::achievement_slap,
      GPGSIds::achievement_tropical_bass,
      GPGSIds::achievement_zarn,
      GPGSIds::achievement_its_a_secret,
      GPGSIds::achievement_voskozarns_personal_stalker,
      GPGSIds::achievement_long_time_slapper,
      GPGSIds::leaderboard_slappers_quiz_records,
      GPGSIds::achievement_multiple_tester,
      GPGSIds::achievement_among_the_memes,
      GPGSIds::achievement_noob,
      GPGSIds::achievement_seasoned_puzzle_slapper,
      GPGSIds::achievement_repeating_puzzler,
      GPGSIds::achievement_get_some_stickers,
      GPGSIds::achievement_lord_of_the_memes,
      GPGSIds::achievement_i_am_the_king_of_bass,
      GPGSIds::achievement_true_slapper,
      GPGSIds::achievement_pro,
      GPGSIds::achievement_know_it_all,
      GPGSIds::achievement_wow,
      GPGSIds::achievement_omg,
      GPGSIds::achievement_repeat_offender,
  };
  EXPECT_EQ(ids.size(), 28u);
  EXPECT_FALSE(ids.contains(""));
}

// Covers three cases in one load: a valid replacement is taken, a value with dots and slashes is
// refused and logged, and an identifier the settings do not mention keeps its value.
TEST(GPGSIdsTest, TheSettingsReplaceIdentifiersOneByOneAndOnlyWithIdentifiers) {
  Log::Clear();
  Settings::LoadText(R"toml(
[gpgs_ids]
achievement_zarn = "CgkIzarn-01_x"
leaderboard_slappers_quiz_records = "../../admin"
)toml");
  GPGSIds::Configure();
  EXPECT_EQ(GPGSIds::achievement_zarn, "CgkIzarn-01_x");
  EXPECT_EQ(GPGSIds::leaderboard_slappers_quiz_records, "leaderboard_slappers_quiz_records");
  EXPECT_EQ(GPGSIds::achievement_slap, "achievement_slap");
  EXPECT_TRUE(Log::Contains("gpgs_ids.leaderboard_slappers_quiz_records is not an identifier"));
  // Undoes the replacement by hand, then loads empty settings, so tests that run later in this
  // process see the usual identifiers.
  GPGSIds::achievement_zarn = "achievement_zarn";
  Settings::LoadText("");
}

}  // namespace
}  // namespace vz
