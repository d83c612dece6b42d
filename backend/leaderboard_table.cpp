/*
 * Turns one JSON object into a checked leaderboard definition; faults leave as JSON exceptions or
 * std::invalid_argument, the two kinds ContentTable::Load catches to name the file.
 */
#include "backend/leaderboard_table.h"

namespace vz::backend {

LeaderboardDefinition LeaderboardDefinition::FromJson(const nlohmann::json& item) {
  LeaderboardDefinition b;
  b.id = item.at("id").get<std::string>();
  b.name = item.at("name").get<std::string>();
  std::string order = item.at("order").get<std::string>();
  if (order != "higher" && order != "lower") throw std::invalid_argument(b.id + ": order is \"higher\" or \"lower\"");
  b.higherIsBetter = order == "higher";
  b.min = item.at("min").get<std::int64_t>();
  b.max = item.at("max").get<std::int64_t>();
  // Only step may be left out; at() throws for the other fields.
  b.step = item.value("step", std::int64_t{1});
  if (b.id.empty() || b.min > b.max || b.step < 1)
    throw std::invalid_argument(b.id + ": needs an id, min <= max and step >= 1");
  return b;
}

}  // namespace vz::backend
