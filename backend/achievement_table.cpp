#include "backend/achievement_table.h"

#include <set>
#include <stdexcept>

#include "backend/content_file.h"

namespace vz::backend {

AchievementTable AchievementTable::Load(const std::filesystem::path& file) {
  nlohmann::json json = ReadContentJson(file);
  auto fail = [&](const std::string& why) { throw std::runtime_error(file.string() + ": " + why); };
  if (!json.is_array()) fail("expected an array of achievements");
  AchievementTable table;
  std::set<std::string> ids;
  for (const auto& item : json) {
    try {
      AchievementDefinition a;
      a.id = item.at("id").get<std::string>();
      a.name = item.at("name").get<std::string>();
      a.description = item.at("description").get<std::string>();
      a.icon = item.value("icon", std::string());
      a.totalSteps = item.value("steps", std::int64_t{0});
      if (a.id.empty() || a.name.empty() || a.totalSteps < 0) fail(a.id + ": needs an id, a name and steps >= 0");
      if (!ids.insert(a.id).second) fail(a.id + " is listed twice");
      table.achievements_.push_back(std::move(a));
    } catch (const nlohmann::json::exception& e) {
      fail(e.what());
    }
  }
  return table;
}

const AchievementDefinition* AchievementTable::Find(const std::string& id) const {
  for (const auto& a : achievements_)
    if (a.id == id) return &a;
  return nullptr;
}

}  // namespace vz::backend
