#include "frontend/favorites_tool.h"

#include <filesystem>
#include <ostream>

#include "favorites/favourite_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"

namespace vz {

int RunFavoritesTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1 || args[0] != "list") {
    err << "usage: voskozarn favorites list\n";
    return 2;
  }
  auto file = Paths::DataDir() / "preferences.db";
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return 0;  // nothing stored yet: no favourites
  Log::SetEchoToStderr(false);
  PreferencesStore store(file);
  Log::SetEchoToStderr(true);
  if (!store.persistent()) {
    err << "voskozarn: the preferences at " << file.string() << " cannot be read\n";
    return 1;
  }
  FavouriteHandler favorites;
  {
    Service<PreferencesStore>::Scope installed(store);
    favorites.LoadFavorites();
  }
  for (int i = 0; i < FavouriteHandler::kSlots; ++i)
    if (!favorites.names[i].empty()) out << favorites.names[i] << '\t' << favorites.text[i] << '\n';
  return 0;
}

}  // namespace vz
