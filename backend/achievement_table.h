#pragma once

#include <cstdint>
#include <string>

#include "backend/content_table.h"

namespace vz::backend {

// One achievement of the content's achievements.json.
struct AchievementDefinition {
  std::string id;
  std::string name;
  std::string description;
  std::string icon;             // a path under the public content ("achievements/slap.png")
  std::int64_t totalSteps = 0;  // 0 for an achievement that is unlocked at once

  bool incremental() const { return totalSteps > 0; }
  // Steps stored for an unlocked achievement: its total, or 1 for one unlocked at once.
  std::int64_t StepsToUnlock() const { return incremental() ? totalSteps : 1; }

  // Throws std::invalid_argument (or a JSON error) for a definition it cannot use.
  static AchievementDefinition FromJson(const nlohmann::json& item);
};

using AchievementTable = ContentTable<AchievementDefinition>;

}  // namespace vz::backend
