/*
 * Checks that a SaveGame built from a PlayerPrefsManager takes over each field.
 */
#include "app/save_game.h"

#include <gtest/gtest.h>

#include "app/player_prefs_manager.h"
#include "tests/app/save_test_support.h"

namespace vz {
namespace {

TEST(SaveGameTest, CopiesEveryFieldOfTheRecordByName) {
  PlayerPrefsManager prefs;
  const SaveGame distinct = test::Distinct();
  test::ForEachField(prefs, [&](std::string_view name, auto& field) {
    // Pairs the fields by name, as their order may differ. The type check keeps pairs of unlike
    // types from being compiled as assignments.
    test::ForEachField(distinct, [&](std::string_view other, const auto& value) {
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::decay_t<decltype(value)>>)
        if (name == other) field = value;
    });
  });
  prefs.wtf = -1;  // and one set directly, where record and file order differ
  prefs.oldNewsText.reset();

  SaveGame save(prefs);
  SaveGame expected = distinct;
  expected.wtf = -1;
  expected.oldNewsText.reset();
  EXPECT_EQ(save, expected);
  // Distinct gives n * 1000 + 7, so 28007 belongs to file position 28.
  EXPECT_EQ(save.tempPuzzleScore, 28007);
  EXPECT_TRUE(save.unlocked4);
}

}  // namespace
}  // namespace vz
