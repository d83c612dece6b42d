#pragma once

#include <cstdint>
#include <string>

#include "backend/content_table.h"

namespace vz::backend {

// One leaderboard of the content's leaderboards.json: its order and the scores its game can give.
struct LeaderboardDefinition {
  std::string id;
  std::string name;
  bool higherIsBetter = true;
  std::int64_t min = 0, max = 0, step = 1;  // the possible scores: min, min + step, ..., max

  // A stored rank value is higher for a better score on every board.
  std::int64_t RankValue(std::int64_t score) const { return higherIsBetter ? score : -score; }
  std::int64_t Score(std::int64_t rankValue) const { return higherIsBetter ? rankValue : -rankValue; }

  // Throws std::invalid_argument (or a JSON error) for a definition it cannot use.
  static LeaderboardDefinition FromJson(const nlohmann::json& item);
};

using LeaderboardTable = ContentTable<LeaderboardDefinition>;

}  // namespace vz::backend
