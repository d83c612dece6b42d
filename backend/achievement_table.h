#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vz::backend {

struct AchievementDefinition {
  std::string id;
  std::string name;
  std::string description;
  std::string icon;             // a path under the public content ("achievements/slap.png")
  std::int64_t totalSteps = 0;  // 0 for an achievement that is unlocked at once

  bool incremental() const { return totalSteps > 0; }
  // Steps stored for an unlocked achievement: its total, or 1 for one unlocked at once.
  std::int64_t StepsToUnlock() const { return incremental() ? totalSteps : 1; }
};

// The achievements of the content folder (achievements.json), in the order the file lists them.
class AchievementTable {
 public:
  // Throws std::runtime_error naming the file and the fault.
  static AchievementTable Load(const std::filesystem::path& file);
  const AchievementDefinition* Find(const std::string& id) const;
  const std::vector<AchievementDefinition>& all() const { return achievements_; }

 private:
  std::vector<AchievementDefinition> achievements_;
};

}  // namespace vz::backend
