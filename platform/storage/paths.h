#pragma once

#include <filesystem>

namespace vz {

// The user's folders: persistent data, temporary cache and the settings file.
// Defaults follow the XDG base directories; the command line can override each.
class Paths {
 public:
  static std::filesystem::path DataDir();    // $XDG_DATA_HOME/voskozarn
  static std::filesystem::path CacheDir();   // $XDG_CACHE_HOME/voskozarn
  static std::filesystem::path ConfigFile(); // $XDG_CONFIG_HOME/voskozarn/config.toml
  // The app's read-only content (tables, clips, pictures): $VOSKOZARN_ASSETS, else the installed
  // share folder (<prefix>/share/voskozarn beside <prefix>/bin), else, run from the build tree,
  // the source tree's assets/.
  static std::filesystem::path AssetsDir();
  static void SetAssetsDir(std::filesystem::path dir);

  static void SetDataDir(std::filesystem::path dir);
  static void SetCacheDir(std::filesystem::path dir);
  static void SetConfigFile(std::filesystem::path file);

  // Creates the data and cache folders; false (and a logged error) when that fails.
  static bool EnsureExist();
};

}  // namespace vz
