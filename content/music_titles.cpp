/*
 * Loads key and title pairs in file order and finds a title by scanning them.
 */
#include "content/music_titles.h"

#include "platform/engine/log.h"
#include "platform/storage/table_reader.h"

namespace vz {
namespace {
constexpr std::string_view kHeader = "key\ttitle";
constexpr std::size_t kMaxFileBytes = 1u << 20;
}  // namespace

bool MusicTitles::Load(const std::filesystem::path& file) {
  // Cleared first, so a failed load leaves no titles rather than old ones.
  rows_.clear();
  TableReader table("music titles");
  if (!table.Load(file, kMaxFileBytes, kHeader)) {
    Log::Error("Unable to read music titles: " + table.error());
    return false;
  }
  for (const auto& row : table.rows()) {
    // Only the key must be non-empty: a row with an empty title is kept, and Find then returns a
    // pointer to an empty string, not null.
    if (row.cells.size() != 2 || row.cells[0].empty()) {
      table.Skip(row, "is not a key and a title");
      continue;
    }
    if (table.FirstOf(row, row.cells[0])) rows_.emplace_back(row.cells[0], row.cells[1]);
  }
  return true;
}

const std::string* MusicTitles::Find(std::string_view key) const {
  // 75 rows: a scan costs less than keeping an index beside them.
  for (const auto& [k, title] : rows_)
    if (k == key) return &title;
  // A found title is a pointer into rows_, so it must not be kept across another Load.
  return nullptr;
}

}  // namespace vz
