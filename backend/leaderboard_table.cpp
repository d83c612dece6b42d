#include "backend/leaderboard_table.h"

#include <set>
#include <stdexcept>

#include "backend/content_file.h"

namespace vz::backend {

LeaderboardTable LeaderboardTable::Load(const std::filesystem::path& file) {
  nlohmann::json json = ReadContentJson(file);
  auto fail = [&](const std::string& why) { throw std::runtime_error(file.string() + ": " + why); };
  if (!json.is_array()) fail("expected an array of leaderboards");
  LeaderboardTable table;
  std::set<std::string> ids;
  for (const auto& item : json) {
    try {
      LeaderboardDefinition b;
      b.id = item.at("id").get<std::string>();
      b.name = item.at("name").get<std::string>();
      std::string order = item.at("order").get<std::string>();
      if (order != "higher" && order != "lower") fail(b.id + ": order is \"higher\" or \"lower\"");
      b.higherIsBetter = order == "higher";
      b.min = item.at("min").get<std::int64_t>();
      b.max = item.at("max").get<std::int64_t>();
      b.step = item.value("step", std::int64_t{1});
      if (b.id.empty() || b.min > b.max || b.step < 1) fail(b.id + ": needs an id, min <= max and step >= 1");
      if (!ids.insert(b.id).second) fail(b.id + " is listed twice");
      table.boards_.push_back(std::move(b));
    } catch (const nlohmann::json::exception& e) {
      fail(e.what());
    }
  }
  return table;
}

const LeaderboardDefinition* LeaderboardTable::Find(const std::string& id) const {
  for (const auto& b : boards_)
    if (b.id == id) return &b;
  return nullptr;
}

}  // namespace vz::backend
