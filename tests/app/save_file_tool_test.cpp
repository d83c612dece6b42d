/*
 * Runs the save tool in process through RunSaveTool, with string streams as its input, output and
 * error, and checks the exit code, the messages and the file on disk. Each test works in the fresh
 * data folder of the base class, on files taken from test streams or written by the tool itself.
 * What the tool writes is read back with NrbfReader, so a mistake shared by its two commands would
 * still show. Exit code 0 means done, 1 a refusal explained in one line, and 2 a wrong command
 * line.
 */
#include "app/save_file_tool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include <sys/stat.h>

#include "app/nrbf_reader.h"
#include "app/nrbf_writer.h"
#include "platform/storage/data_folder_lock.h"
#include "tests/app/save_test_support.h"

namespace vz {
namespace {

using test::Bytes;
using test::ReadFile;

class SaveFileToolTest : public test::SaveFolderTest {
 protected:
  // Clears both streams first, so out and err hold the latest run alone. A test that needs the
  // text of an earlier run must copy it before calling again.
  int Run(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    out.str("");
    err.str("");
    return RunSaveTool(args, in, out, err);
  }
  std::string File() const { return SaveFile().string(); }
  // Counts line ends, not messages: text without a final newline counts one less, so a result of 1
  // also shows that the message is terminated.
  long ErrLines() const {
    const std::string text = err.str();
    return std::count(text.begin(), text.end(), '\n');
  }

  std::ostringstream out, err;
};

TEST_F(SaveFileToolTest, ShowPrintsEveryFieldByName) {
  test::WriteFile(SaveFile(), test::ReadFixture("shared_text.bin"));
  ASSERT_EQ(Run({"show", File()}), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  // An ordered_json keeps the keys as they stand in the text. The plain json type sorts them, and
  // the order check below could not see the printed order.
  auto json = nlohmann::ordered_json::parse(out.str());
  // Asserted before the loop, which steps through kFileMembers once per key and has no bound of
  // its own.
  ASSERT_EQ(json.size(), 46u);
  std::size_t i = 0;
  for (const auto& [key, value] : json.items()) EXPECT_EQ(key, test::kFileMembers[i++].name);  // file order
  EXPECT_EQ(json["tempPuzzleScore"], 12);
  EXPECT_EQ(json["nani"], 0);
  EXPECT_EQ(json["unlocked4"], true);
  EXPECT_EQ(json["favoritesToggle"], false);
  EXPECT_EQ(json["newsText"], "Read all about it");
  EXPECT_EQ(json["oldNewsText"], "Read all about it");
  // A text that is absent is printed as null, which keeps it apart from an empty one.
  EXPECT_TRUE(json["lastDay"].is_null());
}

TEST_F(SaveFileToolTest, WriteThenShowGivesBackTheFields) {
  // Takes in both ends of the 32-bit range, text outside ASCII, a null and an empty text. The last
  // two must stay distinct: lastDay has to match its initial value, tempMemeContainer an actual
  // "".
  const std::string input =
      R"({"wtf": -2147483648, "dontDoItPlease": 2147483647, "unlocked4": true, "newsText": "Привет 🎉",
          "lastDay": null, "tempMemeContainer": ""})";
  ASSERT_EQ(Run({"write", File()}, input), 0) << err.str();
  auto save = NrbfReader::ReadSaveGame(*ReadFile(SaveFile()));
  ASSERT_TRUE(save.has_value());
  SaveGame expected;  // fields left out keep their initial values
  expected.wtf = INT32_MIN;
  expected.dontDoItPlease = INT32_MAX;
  expected.unlocked4 = true;
  expected.newsText = "Привет 🎉";
  expected.tempMemeContainer = "";
  EXPECT_EQ(*save, expected);

  ASSERT_EQ(Run({"show", File()}), 0);
  const std::string shown = out.str();
  // The output of show goes back in as the input of write, so whatever show prints must be
  // accepted by write and give the same record.
  ASSERT_EQ(Run({"write", File()}, shown), 0) << err.str();
  EXPECT_EQ(NrbfReader::ReadSaveGame(*ReadFile(SaveFile())), expected);
}

TEST_F(SaveFileToolTest, RefusesBadInputWithOneLineAndWritesNothing) {
  // Covers broken JSON, a value that is no object, an unknown and a repeated name, wrong types,
  // and numbers one past each end of the 32-bit range. The last key holds a newline, which the
  // message must show escaped or it would no longer fit on one line.
  const struct {
    const char* input;
    const char* mentions;
  } cases[] = {
      {R"({"nani": 1,})", "JSON"},
      {R"({"nani": 1} {})", "JSON"},
      {R"([1, 2])", "object"},
      {R"({"nani": 1, "Nani": 2})", "\"Nani\""},
      {R"({"nani": 1, "nani": 2})", "\"nani\""},
      {R"({"nani": "1"})", "\"nani\""},
      {R"({"nani": 1.5})", "\"nani\""},
      {R"({"nani": true})", "\"nani\""},
      {R"({"nani": null})", "\"nani\""},
      {R"({"nani": 2147483648})", "\"nani\""},
      {R"({"nani": -2147483649})", "\"nani\""},
      {R"({"unlocked4": 1})", "\"unlocked4\""},
      {R"({"newsText": 5})", "\"newsText\""},
      {R"({"newsText": ["a"]})", "\"newsText\""},
      {"{\"line\\nbreak\": 1}", "line\\nbreak"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run({"write", File()}, c.input), 1) << c.input;
    EXPECT_EQ(ErrLines(), 1) << c.input << ": " << err.str();
    EXPECT_NE(err.str().find(c.mentions), std::string::npos) << c.input << ": " << err.str();
    // All cases share one folder, so a file written by one of them would also fail those after it.
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << c.input;
  }
}

// What the app would refuse at its next start is not written: it would lose the whole record.
TEST_F(SaveFileToolTest, WriteRefusesARecordTooLargeForTheApp) {
  // The text alone is 1024 bytes over the limit, whatever the rest of the record takes.
  const std::string big(SaveGame::kMaxFileBytes + 1024, 'x');
  EXPECT_EQ(Run({"write", File()}, R"({"newsText": ")" + big + R"("})"), 1);
  // Cut to 200 characters, as a message that repeated the input would flood the test log.
  EXPECT_EQ(ErrLines(), 1) << err.str().substr(0, 200);
  EXPECT_NE(err.str().find(std::to_string(SaveGame::kMaxFileBytes)), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));

  // Just under the limit is written, and read back.
  const std::string fits(SaveGame::kMaxFileBytes - 4096, 'x');
  // The 4096 bytes held back must cover everything in the record besides this text. If the other
  // fields ever need more, this write is refused.
  ASSERT_EQ(Run({"write", File()}, R"({"newsText": ")" + fits + R"("})"), 0) << err.str();
  ASSERT_EQ(Run({"show", File()}), 0) << err.str();
  EXPECT_NE(out.str().find(fits), std::string::npos);
}

TEST_F(SaveFileToolTest, ShowRefusesFilesItCannotRead) {
  test::WriteFile(dir() / "other", test::ReadFixture("other_class.bin"));
  Bytes cut = test::ReadFixture("full.bin");
  // One missing byte at the end is enough to make the file incomplete.
  cut.pop_back();
  test::WriteFile(dir() / "cut", cut);
  Bytes tooLarge = test::ReadFixture("full.bin");
  tooLarge.resize(SaveGame::kMaxFileBytes + 1);  // readable but for its size: bytes after the end
  test::WriteFile(dir() / "too large", tooLarge);
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a tool that
  // just opened the path would hang the test.
  ASSERT_EQ(::mkfifo((dir() / "fifo").c_str(), 0600), 0);  // must not block
  std::filesystem::create_directory(dir() / "folder");
  for (const auto& name : {"missing", "other", "cut", "too large", "fifo", "folder"}) {
    EXPECT_EQ(Run({"show", (dir() / name).string()}), 1) << name;
    // Nothing may reach the output on a refusal, not even the start of a record.
    EXPECT_EQ(out.str(), "") << name;
    EXPECT_EQ(ErrLines(), 1) << name;
  }
}

TEST_F(SaveFileToolTest, WriteLeavesTheFileOfARunningAppAloneAndShowStillReads) {
  test::WriteFile(SaveFile(), test::ReadFixture("shared_text.bin"));
  const auto before = ReadFile(SaveFile());
  {
    // The lock lasts to the end of this block. The same write succeeds right after it, which shows
    // that the lock alone caused the refusal.
    DataFolderLock app;  // what a running app holds on its folder
    ASSERT_EQ(app.Acquire(dir()), DataFolderLock::State::Held);
    EXPECT_EQ(Run({"write", File()}, R"({"wtf": 5})"), 1);
    EXPECT_EQ(ErrLines(), 1);
    EXPECT_NE(err.str().find("quit it"), std::string::npos) << err.str();
    EXPECT_EQ(ReadFile(SaveFile()), before);
    // Reading does not need the folder's lock, so show works beside the running app.
    EXPECT_EQ(Run({"show", File()}), 0) << err.str();
  }
  ASSERT_EQ(Run({"write", File()}, R"({"wtf": 5})"), 0) << err.str();
  EXPECT_EQ(NrbfReader::ReadSaveGame(*ReadFile(SaveFile()))->wtf, 5);
}

TEST_F(SaveFileToolTest, ExplainsItsUsage) {
  // No command, a command without its file, an unknown command, and one argument too many.
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"show"}, {"list", File()}, {"show", File(), "x"}}) {
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
  }
}

}  // namespace
}  // namespace vz
