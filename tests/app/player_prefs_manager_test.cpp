#include "app/player_prefs_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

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

// What stands at the save file's path and is no regular file is neither read (a FIFO would block
// the start) nor written through (a link would send the write elsewhere): it is moved aside as it
// is, with one error line, and the record starts afresh.
TEST_F(PlayerPrefsManagerTest, MovesAsideWhatIsNoRegularFileWithoutReadingIt) {
  Bytes victimBytes;
  NrbfWriter::Write(test::Distinct(), victimBytes);
  const auto victim = dir() / "elsewhere";
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"a FIFO", [](const auto& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a link to a save file elsewhere", [&](const auto& at) { std::filesystem::create_symlink(victim, at); }},
      {"a link to nothing", [&](const auto& at) { std::filesystem::create_symlink(dir() / "nothing", at); }},
      {"a folder", [](const auto& at) { std::filesystem::create_directories(at / "inside"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    std::filesystem::remove_all(KeptFile());
    std::filesystem::remove(SaveFile());
    WriteFile(victim, victimBytes);
    c.make(SaveFile());
    const auto kind = std::filesystem::symlink_status(SaveFile()).type();
    PlayerPrefsManager prefs;
    prefs.Awake();
    EXPECT_EQ(SaveGame(prefs), SaveGame{});
    prefs.Update();
    EXPECT_EQ(std::filesystem::symlink_status(KeptFile()).type(), kind) << "kept as it was";
    EXPECT_EQ(SavedRecord(), SaveGame{});
    EXPECT_EQ(ReadFile(victim), victimBytes) << "what a link points to is left alone";
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
  }
}

TEST_F(PlayerPrefsManagerTest, KeepsAnUnreadableFileAsideWithoutFollowingALinkThere) {
  const Bytes precious = {'k', 'e', 'e', 'p'};
  WriteFile(dir() / "elsewhere", precious);
  std::filesystem::create_symlink(dir() / "elsewhere", KeptFile());
  const Bytes garbage = {0xBA, 0xD0};
  WriteFile(SaveFile(), garbage);
  PlayerPrefsManager prefs;
  prefs.Awake();
  prefs.Update();
  EXPECT_EQ(ReadFile(dir() / "elsewhere"), precious);
  EXPECT_EQ(ReadFile(KeptFile()), garbage);
  EXPECT_EQ(SavedRecord(), SaveGame{});
}

// A newer version's members survive our rewrite, with no copy needed and nothing logged.
TEST_F(PlayerPrefsManagerTest, KeepsTheMembersOfANewerVersionWhenItRewritesTheFile) {
  const Bytes newer = test::ReadFixture("newer_version.bin");
  WriteFile(SaveFile(), newer);
  PlayerPrefsManager prefs;
  prefs.Awake();
  EXPECT_EQ(prefs.bestScore, 64);
  ++prefs.bestScore;
  prefs.Update();
  const auto written = ReadFile(SaveFile());
  ASSERT_TRUE(written.has_value());
  ASSERT_NE(*written, newer);
  for (std::string_view piece : {"skin3", "volume", "nickname", "Vosko fan", "firstPlayed", "coins", "12.50"})
    EXPECT_NE(std::search(written->begin(), written->end(), piece.begin(), piece.end()), written->end()) << piece;
  auto saved = SavedRecord();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->bestScore, 65);
  EXPECT_EQ(saved->unknownMembers, NrbfReader::ReadSaveGame(newer)->unknownMembers);
  EXPECT_FALSE(std::filesystem::exists(KeptFile()));
  EXPECT_TRUE(Log::Lines().empty());
}

// The reader refuses files over the limit, so the record never writes one: the file keeps its
// last content, one error says why, and a record small enough again is written.
TEST_F(PlayerPrefsManagerTest, NeverWritesAFileTooLargeToBeReadBack) {
  PlayerPrefsManager prefs;
  prefs.Awake();
  prefs.skin = 2;
  prefs.Update();
  Log::Clear();
  const auto before = ReadFile(SaveFile());
  prefs.newsText = std::string(SaveGame::kMaxFileBytes, 'n');
  prefs.Update();
  prefs.skin = 3;
  prefs.Update();
  EXPECT_EQ(ReadFile(SaveFile()), before);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
  prefs.newsText = "short";
  prefs.Update();
  EXPECT_EQ(SavedRecord()->skin, 3);
  EXPECT_EQ(SavedRecord()->newsText, "short");
}

TEST_F(PlayerPrefsManagerTest, KeepsTheSaveFilesPermissions) {
  Bytes bytes;
  NrbfWriter::Write(SaveGame{}, bytes);
  WriteFile(SaveFile(), bytes);
  ASSERT_EQ(::chmod(SaveFile().c_str(), 0600), 0);
  PlayerPrefsManager prefs;
  prefs.Awake();
  prefs.skin = 1;
  prefs.Update();
  EXPECT_EQ(SavedRecord()->skin, 1);
  EXPECT_EQ(std::filesystem::status(SaveFile()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Texts are compared by identity first; every kind of change must still reach the file, and a
// text assigned again with the same content must not cost a write.
TEST_F(PlayerPrefsManagerTest, NoticesEveryChangeOfATextAndOnlyThose) {
  const struct {
    const char* what;
    SharedText from, to;
  } cases[] = {
      {"another text of the same length", "abcdef", "abcdeF"},
      {"absent to empty", {}, ""},
      {"empty to absent", "", {}},
      {"a long text to another", std::string(100000, 'a'), std::string(100000, 'a') + "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefsManager prefs;
    prefs.newsText = c.from;
    prefs.Update();
    prefs.newsText = std::string(c.from.value_or(""));  // the same content, a new object
    if (!c.from) prefs.newsText.reset();
    ASSERT_TRUE(std::filesystem::remove(SaveFile()));
    prefs.Update();
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "unchanged content is not written again";
    prefs.newsText = c.to;
    prefs.Update();
    ASSERT_TRUE(SavedRecord().has_value());
    EXPECT_EQ(SavedRecord()->newsText, c.to);
  }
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
