/*
 * Builds the catalog from a table's text and looks rows up in it. Load and Parse read the text and
 * report through `error`; FromTable checks the rows and keeps the good ones in file order, with an
 * index from key to position. Find goes through that index, while RowsOfClass scans the rows.
 */
#include "content/sound_catalog.h"

#include <charconv>

#include "platform/storage/table_reader.h"

namespace vz {
namespace {

constexpr std::string_view kHeader = "key\tlabel\tfont_size\tcolour_class";
constexpr std::size_t kMaxFileBytes = 4u << 20;

bool ParseInt(std::string_view text, int& value) {
  // from_chars stops at the first character that does not fit, so the end is compared as well:
  // "12px" fails, and so does a number too large for an int.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool IsSoundKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

SoundCatalog SoundCatalog::FromTable(TableReader& table) {
  SoundCatalog catalog;
  for (const auto& cells : table.rows()) {
    CatalogRow row;
    const auto& c = cells.cells;
    // The cell count is tested first because the later tests read cells 0 to 3. The numbers are
    // parsed straight into `row`, which is new each turn, so a skipped row leaves nothing behind.
    if (c.size() != 4 || !IsSoundKey(c[0]) || !ParseInt(c[2], row.fontSize) || !ParseInt(c[3], row.colourClass) ||
        row.colourClass < 1 || row.colourClass > 5 || row.fontSize <= 0) {
      table.Skip(cells, "is not a row of key, label, font size and colour class 1 to 5");
      continue;
    }
    if (!table.FirstOf(cells, c[0])) continue;
    row.key = c[0];
    row.label = c[1];
    // The index holds positions, not pointers, because rows_ may move its elements as it grows.
    // The size before the push is the place this row is about to take, and the key must be read
    // before the row is moved away.
    catalog.index_.emplace(row.key, catalog.rows_.size());
    catalog.rows_.push_back(std::move(row));
  }
  return catalog;
}

SoundCatalog SoundCatalog::Parse(std::string_view text, std::string& error) {
  TableReader table("catalog");
  table.LoadText(std::string(text), kHeader);
  error = table.error();
  return FromTable(table);
}

SoundCatalog SoundCatalog::Load(const std::filesystem::path& file, std::string& error) {
  TableReader table("catalog");
  table.Load(file, kMaxFileBytes, kHeader);
  error = table.error();
  return FromTable(table);
}

const CatalogRow* SoundCatalog::Find(std::string_view key) const {
  auto it = index_.find(std::string(key));
  // The pointer leads into rows_, so it must not outlive the catalog.
  return it == index_.end() ? nullptr : &rows_[it->second];
}

std::vector<const CatalogRow*> SoundCatalog::RowsOfClass(int colourClass) const {
  std::vector<const CatalogRow*> out;
  for (const auto& row : rows_)
    if (row.colourClass == colourClass) out.push_back(&row);
  return out;
}

}  // namespace vz
