#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vz {

class ProgramRunner;

// The desktop's share sheet: one file or one text offered to the user's other apps. The app draws
// it over the screen (sharing/ShareSheetView) from what this holds, and each choice is carried out
// by the desktop's own programs, started with an argument vector: for a file, copy it to the
// clipboard (as a file for file managers and chat apps where a clipboard tool is there, else its
// path), open it with the default app, show it in its folder, save it into a folder the user picks
// (Music by default) or send it by e-mail; for a text, copy it or send it by e-mail. A choice, or
// "Cancel", closes the sheet; the app never learns what the other app did with it.
class ShareSheet {
 public:
  enum class Kind { File, Text };
  enum class Action { CopyToClipboard, Open, ShowInFolder, SaveAs, SendByEmail };
  struct Offer {
    Kind kind = Kind::Text;
    std::string content;  // the file's absolute path, or the text
  };

  explicit ShareSheet(ProgramRunner& programs);
  ShareSheet(const ShareSheet&) = delete;
  ShareSheet& operator=(const ShareSheet&) = delete;

  // Opens the sheet with this offer, in place of one still open.
  void ShareFile(const std::filesystem::path& file);
  void ShareText(const std::string& text);

  bool open() const { return open_; }
  const Offer& offer() const { return offer_; }
  // How many offers were made so far: a drawing of the sheet tells a new offer by it.
  std::size_t offerCount() const { return offerCount_; }
  // What the open sheet offers, in the order shown; "Send by e-mail" only where xdg-email is.
  std::vector<Action> Actions() const;
  static std::string Caption(Action action, Kind kind);
  // Carries out a choice of the open sheet and closes it; outcomes are told in toasts.
  void Perform(Action action);
  void Dismiss() { open_ = false; }

  // Every offer made since the last call, in order (for automation).
  std::vector<Offer> TakeOffered();

  // Puts a text on the clipboard; SDL's clipboard unless replaced. True when it took it.
  std::function<bool(const std::string&)> setClipboardText;
  // Where "Save as..." starts: the user's Music folder (XDG user dirs), else ~/Music.
  std::filesystem::path musicFolder;
  static std::filesystem::path UserMusicFolder();

 private:
  void Present(Offer offer);
  void CopyToClipboard();
  void SaveAs();
  void SaveInto(const std::filesystem::path& source, const std::filesystem::path& folder);
  void ShowInFolder();
  void Toast(const std::string& text);

  ProgramRunner& programs_;
  Offer offer_;
  bool open_ = false;
  std::size_t offerCount_ = 0;
  std::vector<Offer> offered_;
};

}  // namespace vz
