#include "platform/storage/settings.h"

#include <toml++/toml.h>

#include <system_error>

#include "platform/engine/log.h"

namespace vz {
namespace {
toml::table& Table() {
  static toml::table table;
  return table;
}
}  // namespace

void Settings::LoadText(std::string_view text, std::string_view sourceName) {
  Table() = toml::table{};
  try {
    Table() = toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    Log::Error("Settings in " + std::string(sourceName) + " are not valid TOML (" + std::string(e.description()) +
               "); the defaults are used");
  }
}

void Settings::Load(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    Table() = toml::table{};
    return;
  }
  try {
    Table() = toml::parse_file(file.string());
  } catch (const toml::parse_error& e) {
    Table() = toml::table{};
    Log::Error("Settings in " + file.string() + " are not valid TOML (" + std::string(e.description()) +
               "); the defaults are used");
  }
}

std::string Settings::GetString(std::string_view key, const std::string& defaultValue) {
  auto node = Table().at_path(key);
  if (auto* value = node.as_string()) return value->get();
  return defaultValue;
}

}  // namespace vz
