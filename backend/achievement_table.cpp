/*
 * Builds one achievement from its JSON object: id, name and description must be present, icon and
 * steps have defaults, and an empty id or name or negative steps throws.
 */
#include "backend/achievement_table.h"

namespace vz::backend {

AchievementDefinition AchievementDefinition::FromJson(const nlohmann::json& item) {
  AchievementDefinition a;
  a.id = item.at("id").get<std::string>();
  a.name = item.at("name").get<std::string>();
  a.description = item.at("description").get<std::string>();
  a.icon = item.value("icon", std::string());
  a.totalSteps = item.value("steps", std::int64_t{0});
  if (a.id.empty() || a.name.empty() || a.totalSteps < 0)
    throw std::invalid_argument(a.id + ": needs an id, a name and steps >= 0");
  return a;
}

}  // namespace vz::backend
