/*
 * Fills the list of sound keys from a one-column table, then answers exact-match lookups by
 * scanning that list.
 */
#include "content/christmas_songs.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/storage/table_reader.h"

namespace vz {
namespace {
constexpr std::size_t kMaxFileBytes = 64u << 10;
}  // namespace

bool ChristmasSongs::Load(const std::filesystem::path& file) {
  // Cleared before reading, so after a failed load the list is empty and Contains finds nothing,
  // rather than matching the previous file's keys.
  keys_.clear();
  TableReader table("Christmas songs");
  if (!table.Load(file, kMaxFileBytes, "")) {
    Log::Error("Christmas songs list unavailable: " + table.error());
    return false;
  }
  for (const auto& row : table.rows()) {
    if (row.cells.size() != 1) table.Skip(row, "is not one sound key");
    else if (table.FirstOf(row, row.cells[0])) keys_.emplace_back(row.cells[0]);
  }
  return true;
}

bool ChristmasSongs::Contains(std::string_view key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

}  // namespace vz
