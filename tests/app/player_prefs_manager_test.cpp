#include "app/player_prefs_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "app/nrbf_reader.h"
#include "app/nrbf_writer.h"
#include "app/save_game.h"
#include "platform/engine/log.h"
#include "platform/system/toast_service.h"
#include "tests/app/save_test_support.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

using test::Bytes;
using test::ReadFile;
using test::WriteFile;

class PlayerPrefsManagerTest : public test::SaveFolderTest {
 protected:
  std::optional<SaveGame> SavedRecord() {
    auto bytes = ReadFile(SaveFile());
    if (!bytes) return std::nullopt;
    return NrbfReader::ReadSaveGame(*bytes);
  }
  void Save(const SaveGame& save) {
    Bytes bytes;
    NrbfWriter::Write(save, bytes);
    WriteFile(SaveFile(), bytes);
  }
};

TEST_F(PlayerPrefsManagerTest, FirstStartLogsOnceAndWritesTheFileOnTheFirstFrame) {
  PlayerPrefsManager prefs;
  prefs.Awake();
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(Log::Lines()[0].text, "Save File not found");
  EXPECT_EQ(SaveGame(prefs), SaveGame{});
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));

  prefs.Update();
  EXPECT_EQ(SavedRecord(), SaveGame{});
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(PlayerPrefsManagerTest, AwakeRestoresEveryField) {
  Save(test::Distinct());
  PlayerPrefsManager prefs;
  prefs.Awake();
  EXPECT_EQ(SaveGame(prefs), test::Distinct());
  // The fields whose place differs between record and file, read on the record itself.
  EXPECT_EQ(prefs.megalovaniaKazoo, 2007);
  EXPECT_EQ(prefs.wtf, 3007);
  EXPECT_EQ(prefs.tempPuzzleScore, 28007);
  EXPECT_TRUE(prefs.unlocked4);
  EXPECT_EQ(prefs.oldNewsText, "oldNewsText text");
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PlayerPrefsManagerTest, ChangesReachTheFileByTheNextFrame) {
  PlayerPrefsManager prefs;
  prefs.Awake();
  prefs.Update();
  prefs.tempPuzzleScore = 9;
  prefs.newsText = "fresh";
  prefs.Update();
  auto saved = SavedRecord();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->tempPuzzleScore, 9);
  EXPECT_EQ(saved->newsText, "fresh");

  prefs.newsText.reset();  // back to absent
  prefs.Update();
  EXPECT_FALSE(SavedRecord()->newsText.has_value());
}

// The file is only rewritten when the encoding differs from what it was known to hold. Removing
// it behind the record's back shows whether a frame wrote.
TEST_F(PlayerPrefsManagerTest, SkipsWritesThatWouldNotChangeTheFile) {
  PlayerPrefsManager prefs;
  prefs.Awake();
  prefs.Update();
  ASSERT_TRUE(std::filesystem::remove(SaveFile()));
  prefs.Update();
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  prefs.skin = 3;
  prefs.Update();
  EXPECT_EQ(SavedRecord()->skin, 3);
}

TEST_F(PlayerPrefsManagerTest, SkipsTheFirstWriteWhenTheFileReadIsAlreadyCurrent) {
  struct Case {
    const char* file;
    Bytes bytes;
    bool rewritten;
  };
  Bytes ours;
  NrbfWriter::Write(test::Distinct(), ours);
  const Case cases[] = {
      {"written by us", ours, false},
      {"written by Mono (another library name)", test::ReadFixture("full.bin"), true},
  };
  for (const auto& c : cases) {
    WriteFile(SaveFile(), c.bytes);
    PlayerPrefsManager prefs;
    prefs.Awake();
    ASSERT_TRUE(std::filesystem::remove(SaveFile()));
    prefs.Update();
    EXPECT_EQ(std::filesystem::exists(SaveFile()), c.rewritten) << c.file;
  }
}

TEST_F(PlayerPrefsManagerTest, RetriesAFailedWriteOnTheNextFrame) {
  Paths::SetDataDir(dir() / "not yet");
  PlayerPrefsManager prefs;
  prefs.Awake();
  prefs.Update();
  EXPECT_FALSE(std::filesystem::exists(dir() / "not yet" / "playerdata"));
  std::filesystem::create_directory(dir() / "not yet");
  prefs.Update();
  EXPECT_TRUE(std::filesystem::exists(dir() / "not yet" / "playerdata"));
}

// A regular file where the data folder's parent should be: nothing can be made below it, even
// for root, whom permissions would not stop.
TEST_F(PlayerPrefsManagerTest, TellsTheUserOnceThatProgressCannotBeSavedAndKeepsTrying) {
  WriteFile(dir() / "file", {});
  const auto data = dir() / "file" / "data";
  Paths::SetDataDir(data);
  test::Installed<ToastService> toasts;
  const std::string why = std::generic_category().message(ENOTDIR);
  auto errorLines = [] {
    auto lines = Log::Lines();
    return std::count_if(lines.begin(), lines.end(), [](const LogLine& line) { return line.level == LogLevel::Error; });
  };

  PlayerPrefsManager prefs;
  prefs.Awake();
  for (int frame = 0; frame < 3; ++frame) {
    prefs.bestScore = frame;
    prefs.Update();
  }
  EXPECT_EQ(toasts->TakeShown(),
            std::vector<std::string>{"Progress cannot be saved: the data folder cannot be written (" + why + ")"});
  EXPECT_EQ(toasts->currentDuration(), ToastDuration::Long);
  EXPECT_EQ(errorLines(), 1);
  EXPECT_TRUE(Log::Contains((data / "playerdata").string() + " (" + why + ")"));

  // The next scene's record meets the same folder: it logs, the user is not told again.
  PlayerPrefsManager next;
  next.Awake();
  next.Update();
  EXPECT_TRUE(toasts->TakeShown().empty());
  EXPECT_EQ(errorLines(), 2);

  // Once the folder can be written, the next frame saves.
  std::filesystem::remove(dir() / "file");
  std::filesystem::create_directories(data);
  prefs.Update();
  auto saved = ReadFile(data / "playerdata");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(NrbfReader::ReadSaveGame(*saved)->bestScore, 2);
  EXPECT_EQ(errorLines(), 2);
}

// A file that cannot be read is treated like no file (initial values, no log line), but before it
// is replaced it is copied aside with one error line; the next such file replaces the copy.
TEST_F(PlayerPrefsManagerTest, KeepsAnUnreadableFileBeforeReplacingIt) {
  const Bytes otherClass = test::ReadFixture("other_class.bin");
  Bytes cut = test::ReadFixture("full.bin");
  cut.resize(cut.size() / 2);
  for (const Bytes& unreadable : {otherClass, cut, Bytes{}}) {
    Log::Clear();
    WriteFile(SaveFile(), unreadable);
    PlayerPrefsManager prefs;
    prefs.Awake();
    EXPECT_EQ(SaveGame(prefs), SaveGame{});
    EXPECT_TRUE(Log::Lines().empty());

    prefs.Update();
    EXPECT_EQ(ReadFile(KeptFile()), unreadable);
    EXPECT_EQ(SavedRecord(), SaveGame{});
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);

    prefs.bestScore = 5;  // later writes leave the copy alone and log nothing more
    prefs.Update();
    EXPECT_EQ(ReadFile(KeptFile()), unreadable);
    EXPECT_EQ(Log::Lines().size(), 1u);
  }
}

TEST_F(PlayerPrefsManagerTest, LeavesAnUnreadableFileAloneWhenItCannotBeKept) {
  const Bytes garbage = {0xBA, 0xD0};
  WriteFile(SaveFile(), garbage);
  std::filesystem::create_directories(KeptFile() / "in the way");
  PlayerPrefsManager prefs;
  prefs.Awake();
  prefs.Update();
  prefs.Update();
  EXPECT_EQ(ReadFile(SaveFile()), garbage);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);

  std::filesystem::remove_all(KeptFile());  // once it can be kept, the record is saved again
  prefs.Update();
  EXPECT_EQ(ReadFile(KeptFile()), garbage);
  EXPECT_EQ(SavedRecord(), SaveGame{});
}

// In a scene the record loads before the other components look at it, whatever their order.
class ReadsRecordAtStart : public Behaviour {
 public:
  Ref<PlayerPrefsManager> saveDataManager;
  int seenInAwake = -1;
  int seenInStart = -1;
  void Awake() override { seenInAwake = saveDataManager->bestScore; }
  void Start() override { seenInStart = saveDataManager->bestScore; }
};

TEST_F(PlayerPrefsManagerTest, OtherComponentsSeeRestoredValuesInAwakeAndStart) {
  SaveGame save;
  save.bestScore = 42;
  Save(save);
  test::TestEngine engine;
  ReadsRecordAtStart* reader = nullptr;
  engine.Load([&](Scene& scene) {
    reader = &scene.CreateObject("reader").AddComponent<ReadsRecordAtStart>();
    reader->saveDataManager = scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
  });
  engine.Frame();
  EXPECT_EQ(reader->seenInAwake, 42);
  EXPECT_EQ(reader->seenInStart, 42);
}

}  // namespace
}  // namespace vz
