/*
 * Drives ShareSheet from offer to choice with its surroundings replaced: programs are recorded,
 * the clipboard is a vector and files live in a temporary folder. A test shares something,
 * performs an action, then plays the program's ending through Finish and looks at toasts,
 * clipboard or disk. Performing an action closes the sheet, so the file is shared again before a
 * further choice. Which clipboard tool is used depends on display variables, which the tests set
 * for the whole process.
 */
#include "platform/system/share_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/toast_service.h"
#include "tests/platform/system/recording_programs.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using Action = ShareSheet::Action;
using Argv = std::vector<std::string>;

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, which then fails the comparison with the expected content.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Members are built in this order and destroyed in reverse, so `programs` exists before it is
// handed to the sheet and outlives it.
struct ShareSheetTest : ::testing::Test {
  test::TempDir dir;
  test::Installed<ToastService> toasts;
  test::RecordingPrograms programs;
  ShareSheet sheet{programs};
  std::vector<std::string> clipboard;
  std::filesystem::path file;

  void SetUp() override {
    // Answers true each time, so no test here sees a clipboard that refuses the text.
    sheet.setClipboardText = [this](const std::string& text) {
      clipboard.push_back(text);
      return true;
    };
    // SetUp does not create this folder; a save into it has to.
    sheet.musicFolder = dir.path / "Music";
    file = dir.path / "cache" / "voskozarn_epic.mp3";
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // test shares the file.
    std::ofstream(file, std::ios::binary) << "ID3 epic";
  }
  void ShareTheFile() {
    sheet.ShareFile(file);
    // Drops the toasts so far, so that the next TakeShown holds just what the chosen action says.
    toasts->TakeShown();
  }
};

TEST_F(ShareSheetTest, OffersAFileOrATextWithTheirChoicesAndKeepsWhatWasOffered) {
  ShareTheFile();
  ASSERT_TRUE(sheet.open());
  EXPECT_EQ(sheet.offer().kind, ShareSheet::Kind::File);
  EXPECT_EQ(sheet.offer().content, file.string());
  EXPECT_EQ(sheet.Actions(), (std::vector<Action>{Action::CopyToClipboard, Action::Open, Action::ShowInFolder,
                                                  Action::SaveAs, Action::SendByEmail}));
  // A new offer replaces the open one. Text has no file to open, show or save, which leaves two
  // choices.
  sheet.ShareText("Hello");
  EXPECT_EQ(sheet.Actions(), (std::vector<Action>{Action::CopyToClipboard, Action::SendByEmail}));
  EXPECT_EQ(ShareSheet::Caption(Action::CopyToClipboard, ShareSheet::Kind::Text), "Copy");
  // Actions() asks the runner again at each call, so losing the program shows at once on the sheet
  // that is already open.
  programs.present.erase("xdg-email");
  EXPECT_EQ(sheet.Actions(), std::vector<Action>{Action::CopyToClipboard}) << "e-mail only where xdg-email is";
  // Both offers are on record although the second replaced the first on the sheet; taking them
  // empties the record.
  auto offered = sheet.TakeOffered();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[1].content, "Hello");
  EXPECT_TRUE(sheet.TakeOffered().empty());
  sheet.Dismiss();
  EXPECT_FALSE(sheet.open());
  sheet.Perform(Action::CopyToClipboard);
  EXPECT_TRUE(clipboard.empty()) << "a closed sheet does nothing";
}

TEST_F(ShareSheetTest, EachChoiceStartsItsProgramWithAnArgumentVectorAndClosesTheSheet) {
  const std::string uri = "file://" + file.string();
  struct Case {
    const char* name;
    Action action;
    Argv argv;
  };
  const Case cases[] = {
      {"open", Action::Open, {"xdg-open", file.string()}},
      {"e-mail", Action::SendByEmail, {"xdg-email", "--attach", file.string()}},
      {"show in folder", Action::ShowInFolder,
       {"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.FileManager1", "--type=method_call",
        "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems", "array:string:" + uri, "string:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShareTheFile();
    programs.runs.clear();
    sheet.Perform(c.action);
    EXPECT_FALSE(sheet.open());
    ASSERT_EQ(programs.runs.size(), 1u);
    EXPECT_EQ(programs.runs[0].argv, c.argv);
  }
  // Without the file manager's answer the folder opens.
  programs.Finish(1);
  // Status 1 from dbus-send makes the sheet start a second run with the parent folder. Finish ends
  // the last run, so the show in folder case has to stay at the end of the table.
  EXPECT_EQ(programs.runs.back().argv, (Argv{"xdg-open", file.parent_path().string()}));
  // Quotes, a semicolon and $( ) would mean something to a shell; here they must arrive as one
  // untouched argument.
  sheet.ShareText("What's up \"Slapper\"; $(rm -rf ~)");
  sheet.Perform(Action::SendByEmail);
  EXPECT_EQ(programs.runs.back().argv, (Argv{"xdg-email", "--body", "What's up \"Slapper\"; $(rm -rf ~)"}));
}

TEST_F(ShareSheetTest, AFileIsCopiedAsAFileWhereAClipboardToolIsThereAndAsItsPathOtherwise) {
  // Makes this an X11 session whatever the machine runs, so that xclip is the tool to expect.
  setenv("DISPLAY", ":0", 1);
  unsetenv("WAYLAND_DISPLAY");
  programs.present.insert("xclip");
  ShareTheFile();
  sheet.Perform(Action::CopyToClipboard);
  ASSERT_EQ(programs.runs.size(), 1u);
  EXPECT_EQ(programs.runs[0].argv, (Argv{"xclip", "-selection", "clipboard", "-t", "text/uri-list"}));
  // The text/uri-list format ends each line with CR LF, even when there is just one.
  EXPECT_EQ(programs.runs[0].input, "file://" + file.string() + "\r\n");
  programs.Finish(0);
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"Copied to the clipboard"});
  EXPECT_TRUE(clipboard.empty());

  ShareTheFile();
  sheet.Perform(Action::CopyToClipboard);
  programs.Finish(1);  // the tool failed
  // The fallback waits for the tool's exit status: the path is copied after the failure, and is
  // the first entry in the clipboard because the successful run above never used the text hook.
  EXPECT_EQ(clipboard, std::vector<std::string>{file.string()});
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"The file's path was copied to the clipboard"});

  programs.present.erase("xclip");
  // Emptied so that the check below proves that no run was started. The path goes straight to the
  // text clipboard as its second entry.
  programs.runs.clear();
  ShareTheFile();
  sheet.Perform(Action::CopyToClipboard);
  EXPECT_TRUE(programs.runs.empty());
  EXPECT_EQ(clipboard.size(), 2u);
  unsetenv("DISPLAY");

  sheet.ShareText("Invite text");
  sheet.Perform(Action::CopyToClipboard);
  EXPECT_EQ(clipboard.back(), "Invite text");
}

TEST_F(ShareSheetTest, TheClipboardsFileListEscapesEveryOddByteOfTheName) {
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  programs.present.insert("wl-copy");
  // A raw line feed would split the list into two entries, and a raw percent sign would read as
  // the start of an escape. So the space becomes %20, the percent sign %25 and the CR LF pair
  // %0D%0A.
  const std::filesystem::path odd = dir.path / "cache" / "Meme a%b\r\nc.png";
  std::ofstream(odd) << "x";
  sheet.ShareFile(odd);
  sheet.Perform(Action::CopyToClipboard);
  ASSERT_EQ(programs.runs.size(), 1u);
  EXPECT_EQ(programs.runs[0].argv, (Argv{"wl-copy", "--type", "text/uri-list"}));
  const std::string& list = programs.runs[0].input;
  EXPECT_NE(list.find("/Meme%20a%25b%0D%0Ac.png\r\n"), std::string::npos) << list;
  EXPECT_EQ(list.find('\n'), list.size() - 1) << "one line: one file";
  unsetenv("WAYLAND_DISPLAY");
}

TEST_F(ShareSheetTest, SaveAsAsksForAFolderStartingAtMusicAndWritesTheFileThere) {
  programs.present.insert("zenity");
  ShareTheFile();
  sheet.Perform(Action::SaveAs);
  ASSERT_EQ(programs.runs.size(), 1u);
  EXPECT_EQ(programs.runs[0].argv, (Argv{"zenity", "--file-selection", "--directory", "--title=Save the sound in",
                                         "--filename=" + (dir.path / "Music").string() + "/"}));
  // This folder does not exist yet, so the save has to create it. The line feed after the path, as
  // zenity prints it, must not become part of the folder's name.
  const std::filesystem::path picked = dir.path / "Picked";
  programs.Finish(0, picked.string() + "\n");
  EXPECT_EQ(Read(picked / "voskozarn_epic.mp3"), "ID3 epic");
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"Saved to " + (picked / "voskozarn_epic.mp3").string()});

  ShareTheFile();
  sheet.Perform(Action::SaveAs);
  programs.Finish(1);  // cancelled
  EXPECT_TRUE(toasts->TakeShown().empty());
  ShareTheFile();
  sheet.Perform(Action::SaveAs);
  // A path that is not absolute is refused; otherwise the file would land below the working
  // directory of the process.
  programs.Finish(0, "relative/folder\n");
  EXPECT_FALSE(std::filesystem::exists("relative/folder"));

  programs.present.erase("zenity");
  ShareTheFile();
  sheet.Perform(Action::SaveAs);
  EXPECT_EQ(Read(dir.path / "Music" / "voskozarn_epic.mp3"), "ID3 epic") << "no picker: straight into Music";

  // With the source gone the copy cannot succeed, and the user must hear of it.
  std::filesystem::remove(file);
  ShareTheFile();
  sheet.Perform(Action::SaveAs);
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"Unable to save the file"});
}

TEST_F(ShareSheetTest, TheMusicFolderIsTheUsersOwnWhereTheirDirsSaySo) {
  const char* home = std::getenv("HOME");
  // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
  const std::string savedHome = home ? home : "";
  setenv("HOME", dir.path.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir.path / "config").c_str(), 1);
  // With no user-dirs.dirs to read, the answer falls back to Music below HOME.
  EXPECT_EQ(ShareSheet::UserMusicFolder(), dir.path / "Music");
  std::filesystem::create_directories(dir.path / "config");
  std::ofstream(dir.path / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n";
  EXPECT_EQ(ShareSheet::UserMusicFolder(), dir.path / "Musik");
  // Opening the stream truncates the file, so the $HOME entry is gone and an absolute path is all
  // there is to read.
  std::ofstream(dir.path / "config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"/srv/music\"\n";
  EXPECT_EQ(ShareSheet::UserMusicFolder(), std::filesystem::path("/srv/music"));
  setenv("HOME", savedHome.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vz
