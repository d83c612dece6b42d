/*
 * Holds the current offer and carries out the user's choice for it. ShareFile and ShareText both
 * go through Present, which stores the offer and opens the sheet; Perform closes it and then
 * starts a desktop program, uses the clipboard or writes a copy. Programs end later, so their
 * callbacks finish the work: they show a toast, try a fallback or save into the picked folder.
 * Those callbacks hold a pointer to the sheet, which must therefore outlive them.
 */
#include "platform/system/share_sheet.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/storage/atomic_file.h"
#include "platform/system/program_runner.h"
#include "platform/system/toast_service.h"

namespace vz {
namespace {

// A file:// address for the clipboard's list of files: every byte outside the unreserved ones and
// "/" escaped, so no name can break the list.
std::string FileUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// Takes off the line end a folder picker prints after its answer; spaces stay, since they may
// belong to the name.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

bool SdlClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace

ShareSheet::ShareSheet(ProgramRunner& programs)
    : setClipboardText(SdlClipboard), musicFolder(UserMusicFolder()), programs_(programs) {}

std::filesystem::path ShareSheet::UserMusicFolder() {
  const char* home = std::getenv("HOME");
  const std::filesystem::path homeDir = home && *home ? home : "/";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path dirs =
      (config && *config ? std::filesystem::path(config) : homeDir / ".config") / "user-dirs.dirs";
  // Lines such as XDG_MUSIC_DIR="$HOME/Music", as xdg-user-dirs writes them.
  std::ifstream in(dirs);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_MUSIC_DIR=\"";
    // The size test makes sure the closing quote is not the opening one: the key has 15
    // characters, so a line of just those 15 ends in a quote but is passed over.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // The slash after $HOME is dropped too, because joining a path that starts with "/" would
    // discard homeDir: "$HOME/Music" is cut at 6 to "Music", and a bare "$HOME" at 5 to nothing,
    // which leaves the home folder.
    if (value.rfind("$HOME", 0) == 0) return homeDir / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return homeDir / "Music";
}

void ShareSheet::ShareFile(const std::filesystem::path& file) {
  // Made absolute at once, so a later change of working directory cannot alter which file is
  // meant; the file address and the parent folder are also built from this path.
  Present({Kind::File, std::filesystem::absolute(file).string()});
}

void ShareSheet::ShareText(const std::string& text) {
  Present({Kind::Text, text});
}

void ShareSheet::Present(Offer offer) {
  offer_ = std::move(offer);
  open_ = true;
  ++offerCount_;
  offered_.push_back(offer_);
  // A text is logged by its size only, so what the user shares stays out of the log.
  Log::Info(std::string("Share sheet: ") + (offer_.kind == Kind::File ? "the file " : "a text of ") +
            (offer_.kind == Kind::File ? offer_.content : std::to_string(offer_.content.size()) + " bytes"));
}

std::vector<ShareSheet::Offer> ShareSheet::TakeOffered() { return std::exchange(offered_, {}); }

std::vector<ShareSheet::Action> ShareSheet::Actions() const {
  std::vector<Action> actions{Action::CopyToClipboard};
  if (offer_.kind == Kind::File) actions.insert(actions.end(), {Action::Open, Action::ShowInFolder, Action::SaveAs});
  if (programs_.Has("xdg-email")) actions.push_back(Action::SendByEmail);
  return actions;
}

std::string ShareSheet::Caption(Action action, Kind kind) {
  switch (action) {
    case Action::CopyToClipboard: return kind == Kind::File ? "Copy to clipboard" : "Copy";
    case Action::Open: return "Open";
    case Action::ShowInFolder: return "Show in folder";
    case Action::SaveAs: return "Save as\u2026";
    case Action::SendByEmail: return "Send by e-mail";
  }
  return "";
}

void ShareSheet::Toast(const std::string& text) {
  if (ToastService* toasts = Service<ToastService>::Get()) toasts->Show(text, ToastDuration::Short);
}

void ShareSheet::Perform(Action action) {
  if (!open_) return;
  // Closed before the action runs, so a second choice does nothing; offer_ itself stays, as the
  // helpers below still read it.
  open_ = false;
  const std::string& content = offer_.content;
  const bool file = offer_.kind == Kind::File;
  switch (action) {
    case Action::CopyToClipboard: CopyToClipboard(); break;
    case Action::Open:
      // Actions lists this choice for files only, but Perform can be called with any action, so a
      // text is turned away here and in the next two cases.
      if (!file) break;
      programs_.Run({"xdg-open", content}, {}, [this](int status, const std::string&) {
        if (status != 0) Toast("No app could open the file");
      });
      break;
    case Action::ShowInFolder:
      if (file) ShowInFolder();
      break;
    case Action::SaveAs:
      if (file) SaveAs();
      break;
    case Action::SendByEmail:
      if (file)
        programs_.Run({"xdg-email", "--attach", content});
      else
        programs_.Run({"xdg-email", "--body", content});
      break;
  }
}

void ShareSheet::CopyToClipboard() {
  const bool file = offer_.kind == Kind::File;
  // A file goes as a list of files, which file managers paste as the file and chat apps attach.
  if (file) {
    const std::string list = FileUri(offer_.content) + "\r\n";
    // The path is copied because a new offer may have replaced offer_ by the time the clipboard
    // tool ends. A failed tool, or one that could not start, falls back to the path as plain text.
    auto told = [this, path = offer_.content](int status, const std::string&) {
      if (status == 0) return Toast("Copied to the clipboard");
      Toast(setClipboardText && setClipboardText(path) ? "The file's path was copied to the clipboard"
                                                                 : "Unable to copy to the clipboard");
    };
    // Wayland is tried first, so wl-copy wins when both displays are set; without wl-copy, xclip
    // still gets its turn.
    if (std::getenv("WAYLAND_DISPLAY") && programs_.Has("wl-copy"))
      return programs_.Run({"wl-copy", "--type", "text/uri-list"}, list, told);
    if (std::getenv("DISPLAY") && programs_.Has("xclip"))
      return programs_.Run({"xclip", "-selection", "clipboard", "-t", "text/uri-list"}, list, told);
    // With no tool to start, a made-up failure status leads straight to the plain-text fallback.
    return told(1, "");
  }
  Toast(setClipboardText && setClipboardText(offer_.content) ? "Copied to the clipboard" : "Unable to copy to the clipboard");
}

// The file manager's own "show this item" where it answers on the session bus; otherwise the
// folder opens.
void ShareSheet::ShowInFolder() {
  const std::string path = offer_.content;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  auto openFolder = [this, folder](int status, const std::string&) {
    if (status != 0) programs_.Run({"xdg-open", folder});
  };
  // Status 1 stands for a failed request, so the folder opens directly when dbus-send is not
  // there.
  if (!programs_.Has("dbus-send")) return openFolder(1, "");
  // Waiting for the reply is what makes the exit status tell whether a file manager answered.
  // dbus-send splits array items at commas, but FileUri writes a comma as %2C, so one path stays
  // one item.
  programs_.Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.FileManager1",
                 "--type=method_call", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                 "array:string:" + FileUri(path), "string:"},
                {}, openFolder);
}

void ShareSheet::SaveAs() {
  const std::string start = musicFolder.string() + "/";
  auto picked = [this, source = offer_.content](int status, const std::string& output) {
    if (status != 0) return;  // cancelled
    const std::filesystem::path folder = Trimmed(output);
    // An empty or relative answer saves nothing, so the file cannot land in the app's working
    // directory.
    if (folder.is_absolute()) SaveInto(source, folder);
  };
  if (programs_.Has("zenity"))
    return programs_.Run({"zenity", "--file-selection", "--directory", "--title=Save the sound in", "--filename=" + start},
                         {}, picked);
  if (programs_.Has("kdialog"))
    return programs_.Run({"kdialog", "--getexistingdirectory", musicFolder.string()}, {}, picked);
  // No folder picker on this desktop: the Music folder it is.
  SaveInto(offer_.content, musicFolder);
}

void ShareSheet::SaveInto(const std::filesystem::path& source, const std::filesystem::path& folder) {
  const std::filesystem::path target = folder / source.filename();
  std::error_code error;
  // The result is not checked here: the write below decides success and tells the user when it
  // fails.
  std::filesystem::create_directories(folder, error);
  ReadProblem problem = ReadProblem::None;
  // The limit is 64 * 1,048,576 = 67,108,864 bytes. The source is read in full before the target
  // is touched, so a failed read leaves the target as it was.
  auto bytes = ReadWholeFile(source, 64u << 20, Links::Refuse, &problem);
  if (!bytes) {
    Log::Error("Unable to save " + source.string() + ": " + std::string(Describe(problem)));
    return Toast("Unable to save the file");
  }
  if (!WriteFileAtomically(target, *bytes, &error)) {
    Log::Error("Unable to save " + target.string() + ": " + error.message());
    return Toast("Unable to save the file");
  }
  Toast("Saved to " + target.string());
}

}  // namespace vz
