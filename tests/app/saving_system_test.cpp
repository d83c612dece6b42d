/*
 * Takes SavingSystem through a real folder: bytes made by NrbfWriter go in through SaveData and
 * must come back from Loading as an equal SaveGame. A record that is too large must leave the old
 * file in place, and a missing or unreadable file must give no save.
 */
#include "app/saving_system.h"

#include <gtest/gtest.h>

#include "app/nrbf_writer.h"
#include "app/player_prefs_manager.h"
#include "platform/engine/log.h"
#include "tests/app/save_test_support.h"

namespace vz {
namespace {

class SavingSystemTest : public test::SaveFolderTest {};

TEST_F(SavingSystemTest, SavePathIsPlayerdataInTheDataFolder) {
  EXPECT_EQ(SavingSystem::SavePath(), dir() / "playerdata");
}

TEST_F(SavingSystemTest, LoadingGivesBackWhatSaveDataWrote) {
  PlayerPrefsManager prefs;
  prefs.unlocked4 = true;
  prefs.tempPuzzleScore = -8;
  prefs.lastDay = "01/02";
  std::vector<std::uint8_t> record;
  NrbfWriter::Write(prefs, record);
  ASSERT_TRUE(SavingSystem::SaveData(record));
  EXPECT_EQ(SavingSystem::Loading(), SaveGame(prefs));
  EXPECT_TRUE(Log::Lines().empty());
}

// The reader refuses files over the limit, so the writer refuses them too: the file keeps what
// it held instead of a record that the next start would throw away.
TEST_F(SavingSystemTest, SaveDataRefusesARecordLargerThanTheReaderTakes) {
  PlayerPrefsManager prefs;
  std::vector<std::uint8_t> record;
  NrbfWriter::Write(prefs, record);
  ASSERT_TRUE(SavingSystem::SaveData(record));
  std::error_code error;
  // The bytes are plain zeros and no record at all, so SaveData judges the size and not the
  // content: one byte over the limit fails, exactly the limit passes.
  EXPECT_FALSE(SavingSystem::SaveData(std::vector<std::uint8_t>(SaveGame::kMaxFileBytes + 1, 0), &error));
  EXPECT_EQ(error, std::errc::file_too_large) << error.message();
  EXPECT_EQ(test::ReadFile(SaveFile()), record);
  EXPECT_TRUE(SavingSystem::SaveData(std::vector<std::uint8_t>(SaveGame::kMaxFileBytes, 0))) << "at the limit";
}

TEST_F(SavingSystemTest, LoadingGivesNothingWithoutAUsableFile) {
  EXPECT_FALSE(SavingSystem::Loading().has_value());
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].text, "Save File not found");

  // Drops the line logged for the missing file, so the check at the end sees what Load adds: an
  // unreadable file is reported by its state and not logged there.
  Log::Clear();
  test::WriteFile(SaveFile(), test::ReadFixture("other_class.bin"));
  auto loaded = SavingSystem::Load();
  EXPECT_EQ(loaded.state, SavingSystem::FileState::Unreadable);
  EXPECT_FALSE(loaded.save.has_value());
  EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace vz
