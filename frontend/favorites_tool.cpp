#include "frontend/favorites_tool.h"

#include <filesystem>
#include <ostream>

#include "app/utf8.h"
#include "favorites/favourite_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"

namespace vz {
namespace {

// Stored text as a terminal may safely show it on one line: control characters (C0, DEL, C1),
// bytes that are not UTF-8 and the backslash are escaped, so that a forged row cannot move the
// cursor, change the terminal's state or pass for two rows.
std::string Escaped(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = Utf8::SequenceLength(text.substr(i));
    const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (n == 0 || c < 0x20 || c == 0x7F) out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    else if (c1) out += {'\\', 'u', '0', '0', kHex[static_cast<unsigned char>(text[i + 1]) >> 4], kHex[text[i + 1] & 15]};
    else out.append(text.substr(i, n));
    i += n == 0 ? 1 : n;
  }
  return out;
}

}  // namespace

int RunFavoritesTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1 || args[0] != "list") {
    err << "usage: voskozarn favorites list\n";
    return 2;
  }
  auto file = Paths::DataDir() / "preferences.db";
  if (KindOfFile(file) == FileKind::Missing) return 0;  // nothing stored yet: no favourites
  // Read-only: listing changes nothing on disk, not even a damaged store, which the app keeps aside.
  Log::SetEchoToStderr(false);
  PreferencesStore store(file, PreferencesStore::Access::ReadOnly);
  Log::SetEchoToStderr(true);
  if (store.condition() != PreferencesStore::Condition::Ok) {
    err << "voskozarn: " << store.conditionText() << "; no favourites listed\n";
    return 1;
  }
  FavouriteHandler favorites;
  {
    Service<PreferencesStore>::Scope installed(store);
    favorites.LoadFavorites();
  }
  for (int i = 0; i < FavouriteHandler::kSlots; ++i)
    if (!favorites.names[i].empty()) out << Escaped(favorites.names[i]) << '\t' << Escaped(favorites.text[i]) << '\n';
  return 0;
}

}  // namespace vz
