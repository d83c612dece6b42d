#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vz::backend {

struct LeaderboardDefinition {
  std::string id;
  std::string name;
  bool higherIsBetter = true;
  std::int64_t min = 0, max = 0, step = 1;  // the scores the game can give: min, min + step, ..., max

  // A stored rank value is higher for a better score on every board.
  std::int64_t RankValue(std::int64_t score) const { return higherIsBetter ? score : -score; }
  std::int64_t Score(std::int64_t rankValue) const { return higherIsBetter ? rankValue : -rankValue; }
};

// The leaderboards of the content folder (leaderboards.json): their order and score range.
class LeaderboardTable {
 public:
  // Throws std::runtime_error naming the file and the fault.
  static LeaderboardTable Load(const std::filesystem::path& file);
  const LeaderboardDefinition* Find(const std::string& id) const;
  const std::vector<LeaderboardDefinition>& all() const { return boards_; }

 private:
  std::vector<LeaderboardDefinition> boards_;
};

}  // namespace vz::backend
