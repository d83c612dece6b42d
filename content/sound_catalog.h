#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vz {

class TableReader;

// One sound button's look in its category menu.
struct CatalogRow {
  std::string key;
  std::string label;  // "  " marks a line break
  int fontSize = 0;
  int colourClass = 0;  // 1 catchphrases, 2 reactions, 3 musics, 4 Italian, 5 therapy time
};

// The fixed table of every sound button: key to label, font size and colour class, from
// assets/catalog.tsv (the app's copy is Content's). Lookups are exact and case-sensitive.
class SoundCatalog {
 public:
  // Reads a table (TableReader): a row that is malformed, or repeats a key, is skipped with one
  // logged line naming its line; the rest is kept. `error` is set, and the catalog empty, only
  // when the file cannot be read or its first line is not the header.
  static SoundCatalog Load(const std::filesystem::path& file, std::string& error);
  static SoundCatalog Parse(std::string_view text, std::string& error);

  const CatalogRow* Find(std::string_view key) const;
  const std::vector<CatalogRow>& rows() const { return rows_; }
  std::vector<const CatalogRow*> RowsOfClass(int colourClass) const;

 private:
  static SoundCatalog FromTable(TableReader& table);

  std::vector<CatalogRow> rows_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace vz
