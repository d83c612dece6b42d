#include "content/sound_catalog.h"

#include <charconv>

#include "platform/storage/atomic_file.h"

namespace vz {
namespace {

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  while (true) {
    auto tab = line.find('\t');
    cells.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return cells;
    line.remove_prefix(tab + 1);
  }
}

bool ParseInt(std::string_view text, int& value) {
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

SoundCatalog SoundCatalog::Parse(std::string_view text, std::string& error) {
  SoundCatalog catalog;
  int lineNumber = 0;
  bool header = true;
  while (!text.empty()) {
    auto newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      header = false;
      if (line != "key\tlabel\tfont_size\tcolour_class") {
        error = "the catalog's first line is not its header";
        return {};
      }
      continue;
    }
    if (line.empty()) continue;
    auto cells = SplitTabs(line);
    CatalogRow row;
    if (cells.size() != 4 || !IsSoundKey(cells[0]) || !ParseInt(cells[2], row.fontSize) ||
        !ParseInt(cells[3], row.colourClass) || row.colourClass < 1 || row.colourClass > 5 || row.fontSize <= 0) {
      error = "catalog line " + std::to_string(lineNumber) + " is malformed";
      return {};
    }
    row.key = cells[0];
    row.label = cells[1];
    if (!catalog.index_.emplace(row.key, catalog.rows_.size()).second) {
      error = "catalog line " + std::to_string(lineNumber) + " repeats the key " + row.key;
      return {};
    }
    catalog.rows_.push_back(std::move(row));
  }
  return catalog;
}

SoundCatalog SoundCatalog::Load(const std::filesystem::path& file, std::string& error) {
  auto bytes = ReadWholeFile(file, 4u << 20);
  if (!bytes) {
    error = "the catalog " + file.string() + " cannot be read";
    return {};
  }
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
}

const CatalogRow* SoundCatalog::Find(std::string_view key) const {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &rows_[it->second];
}

std::vector<const CatalogRow*> SoundCatalog::RowsOfClass(int colourClass) const {
  std::vector<const CatalogRow*> out;
  for (const auto& row : rows_)
    if (row.colourClass == colourClass) out.push_back(&row);
  return out;
}

}  // namespace vz
