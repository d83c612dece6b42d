/*
 * Reads one table of cards and sorts its rows into faces and backs by their kind, each list in
 * file order.
 */
#include "content/puzzle_cards.h"

#include "platform/engine/log.h"
#include "platform/storage/table_reader.h"

namespace vz {
namespace {
constexpr std::string_view kHeader = "kind\tname\tpicture";
constexpr std::size_t kMaxFileBytes = 64u << 10;
}  // namespace

bool PuzzleCards::Load(const std::filesystem::path& file) {
  faces_.clear();
  backs_.clear();
  TableReader table("puzzle cards");
  if (!table.Load(file, kMaxFileBytes, kHeader)) {
    Log::Error("Puzzle cards unavailable: " + table.error());
    return false;
  }
  for (const auto& row : table.rows()) {
    // The cell count comes first because the tests after it read all three cells. Names are then
    // checked across both kinds, so a back that repeats a face's name is dropped as well.
    if (row.cells.size() != 3 || (row.cells[0] != "face" && row.cells[0] != "back") || row.cells[1].empty() ||
        row.cells[2].empty()) {
      table.Skip(row, "is not a kind (face or back), a name and a picture");
      continue;
    }
    // A repeated name would make two different pictures a pair.
    if (!table.FirstOf(row, row.cells[1])) continue;
    (row.cells[0] == "face" ? faces_ : backs_).push_back({std::string(row.cells[1]), std::string(row.cells[2])});
  }
  return true;
}

}  // namespace vz
