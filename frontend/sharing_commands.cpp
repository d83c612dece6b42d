/*
 * Registers three commands on a script runner. Each is a lambda that checks its words first and
 * answers with a string: empty when it succeeded, otherwise the usage or what went wrong. The
 * first moves a list and runs a frame, while the two expectations only read state, from the share
 * sheet service or from files on disk.
 */
#include "frontend/sharing_commands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/script_runner.h"
#include "platform/engine/game_object.h"
#include "platform/engine/service.h"
#include "platform/storage/paths.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"

namespace vz {
namespace {

// Binary mode keeps the bytes exact for comparing. An empty file gives an empty string, so nullopt
// means only that the file could not be opened.
std::optional<std::string> Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void AddSharingCommands(ScriptRunner& runner) {
  // Scrolls the list that holds the object until the object is in the middle of its view (or as
  // near as the list goes), so a tap can reach it.
  runner.AddCommand("scroll-to", [&runner](const ScriptRunner::Words& w) {
    if (w.size() != 2) return std::string("usage: scroll-to PATH");
    std::string error;
    GameObject* object = ScriptRunner::Resolve(w[1], error);
    if (!object) return error;
    // The search starts at the parent, so a ScrollRect on the object itself is passed over and the
    // nearest one above it wins.
    for (GameObject* up = object->parent(); up; up = up->parent()) {
      auto* scroll = up->GetComponent<ScrollRect>();
      if (!scroll) continue;
      const Rect view = Layout::WorldRect(*up), item = Layout::WorldRect(*object);
      // Adds the distance between the two centres to the current offset: at offset 100, an item
      // centred at 520 in a view centred at 200 gives 420.
      scroll->ScrollTo(scroll->ScrollOffset() + (item.y + item.height / 2) - (view.y + view.height / 2));
      runner.RunFrames(1);
      return std::string();
    }
    return w[1] + " is not in a scrolled list";
  });
  runner.AddCommand("expect-share-sheet", [](const ScriptRunner::Words& w) {
    const bool closed = w.size() == 2 && w[1] == "closed";
    if (!closed && (w.size() != 3 || (w[1] != "file" && w[1] != "text")))
      return std::string("usage: expect-share-sheet file NAME | text \"TEXT\" | closed");
    const ShareSheet* sheet = Service<ShareSheet>::Get();
    if (!sheet) return std::string("there is no share sheet");
    // Even `closed` needs the service to exist; a missing sheet has failed above.
    if (closed) return sheet->open() ? std::string("the share sheet is open") : std::string();
    if (!sheet->open()) return std::string("the share sheet is closed");
    const ShareSheet::Offer& offer = sheet->offer();
    const bool file = offer.kind == ShareSheet::Kind::File;
    // A file is compared by its last path component, so a script needs no folder.
    const std::string shown = file ? std::filesystem::path(offer.content).filename().string() : offer.content;
    // Kind and content must both match: `text a.png` fails on an offered file a.png.
    if ((w[1] == "file") == file && shown == w[2]) return std::string();
    return "the share sheet offers the " + std::string(file ? "file " : "text ") + "\"" + shown + "\"";
  });
  runner.AddCommand("expect-cached", [](const ScriptRunner::Words& w) {
    if (w.size() != 2 && w.size() != 3) return std::string("usage: expect-cached NAME [SAME_AS_FILE]");
    const auto cached = Contents(Paths::CacheDir() / w[1]);
    if (!cached) return "the cache folder has no " + w[1];
    if (w.size() == 2) return std::string();
    // Unlike the cached name, this path is used as given, not looked up under the cache folder.
    const auto original = Contents(w[2]);
    if (!original) return "cannot read " + w[2];
    return *cached == *original ? std::string() : w[1] + " differs from " + w[2];
  });
}

}  // namespace vz
