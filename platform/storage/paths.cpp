/*
 * Works out where the app keeps its data, cache and settings and where it finds its assets. Each
 * getter computes its path anew on every call, taking an override from the shared Overrides object
 * first, then the environment, then a default. A setter therefore affects only later calls, so
 * overrides belong before EnsureExist and before anything opens a file.
 */
#include "platform/storage/paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/engine/log.h"

namespace vz {
namespace {

struct Overrides {
  std::optional<std::filesystem::path> data, cache, config, assets;
};
Overrides& Over() {
  // Built on first use, so a call made during static initialisation already finds it ready.
  static Overrides o;
  return o;
}

std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  // Unset, empty and relative values all fall through: with XDG_DATA_HOME=data and HOME=/home/u,
  // the result is /home/u/.local/share.
  if (value && *value && std::filesystem::path(value).is_absolute()) return value;
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? home : std::filesystem::temp_directory_path();
  return base / fallbackUnderHome;
}

}  // namespace

std::filesystem::path Paths::DataDir() {
  return Over().data.value_or(XdgDir("XDG_DATA_HOME", ".local/share") / "voskozarn");
}
std::filesystem::path Paths::CacheDir() {
  return Over().cache.value_or(XdgDir("XDG_CACHE_HOME", ".cache") / "voskozarn");
}
std::filesystem::path Paths::ConfigFile() {
  return Over().config.value_or(XdgDir("XDG_CONFIG_HOME", ".config") / "voskozarn" / "config.toml");
}

std::filesystem::path Paths::AssetsDir() {
  if (Over().assets) return *Over().assets;
  if (const char* env = std::getenv("VOSKOZARN_ASSETS"); env && *env) return env;
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // Installed: <prefix>/bin/voskozarn reads <prefix>/share/voskozarn, wherever the prefix is.
    auto installed = exe.parent_path().parent_path() / "share" / "voskozarn";
    // The catalog file marks a real assets folder; passing `error` makes a failed lookup count as
    // absent instead of throwing.
    if (std::filesystem::is_regular_file(installed / "catalog.tsv", error)) return installed;
#if defined(VZ_SOURCE_DIR) && defined(VZ_BUILD_DIR)
    // Run from the build tree (the app, its tests, benchmarks): the source tree's assets. An
    // installed copy never looks there, so it works, or fails, the same with the sources gone.
    if (exe.native().starts_with(VZ_BUILD_DIR "/")) return std::filesystem::path(VZ_SOURCE_DIR) / "assets";
#endif
  }
  // Relative, so it resolves against the working directory.
  return "assets";
}

void Paths::SetAssetsDir(std::filesystem::path dir) { Over().assets = std::move(dir); }

void Paths::SetDataDir(std::filesystem::path dir) { Over().data = std::move(dir); }
void Paths::SetCacheDir(std::filesystem::path dir) { Over().cache = std::move(dir); }
void Paths::SetConfigFile(std::filesystem::path file) { Over().config = std::move(file); }

bool Paths::EnsureExist() {
  bool ok = true;
  // A failure does not end the loop, so both folders are tried and each failure is logged.
  for (const auto& dir : {DataDir(), CacheDir()}) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
      Log::Error("Unable to create the folder " + dir.string() + ": " + error.message());
      ok = false;
    }
  }
  return ok;
}

}  // namespace vz
