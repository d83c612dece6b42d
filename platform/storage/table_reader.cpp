/*
 * Splits tab-separated text into rows whose cells are views into one string the reader keeps, so
 * no cell is copied. Load reads a bounded part of a file and passes it to LoadText, which replaces
 * the text, rows and keys of the load before. Callers then walk the rows and turn down bad or
 * repeated ones with Skip and FirstOf.
 */
#include "platform/storage/table_reader.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"

namespace vz {

bool TableReader::Load(const std::filesystem::path& file, std::size_t maxBytes, std::string_view header) {
  bool cut = false;
  ReadProblem problem;
  auto bytes = ReadFileStart(file, maxBytes, cut, Links::Follow, &problem);
  if (!bytes) {
    rows_.clear();
    error_ = "the " + name_ + " table " + file.string() + " cannot be read (" + std::string(Describe(problem)) + ")";
    return false;
  }
  std::string text(bytes->begin(), bytes->end());
  if (cut) {
    // The last line is cut short: it is dropped with what follows.
    text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    const long lines = std::count(text.begin(), text.end(), '\n');
    Log::Error("The " + name_ + " table " + file.string() + " is larger than " + std::to_string(maxBytes) +
               " bytes; the lines after line " + std::to_string(lines) + " are not read");
  }
  return LoadText(std::move(text), header);
}

bool TableReader::LoadText(std::string text, std::string_view header) {
  text_ = std::move(text);
  rows_.clear();
  keys_.clear();
  error_.clear();
  std::string_view rest = text_;
  for (int number = 1; !rest.empty(); ++number) {
    const auto newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1 && !header.empty()) {
      if (line == header) continue;
      error_ = "the " + name_ + " table's first line is not its header";
      rows_.clear();
      return false;
    }
    if (line.empty()) continue;
    Row row{number, {}};
    // Each tab opens another cell, even an empty one: "a\t\tb" gives "a", "" and "b", and "a\t"
    // gives "a" and "".
    for (;;) {
      const auto tab = line.find('\t');
      row.cells.push_back(line.substr(0, tab));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    rows_.push_back(std::move(row));
  }
  return true;
}

void TableReader::Skip(const Row& row, std::string_view why) {
  Log::Error("The " + name_ + " table's line " + std::to_string(row.line) + " " + std::string(why) +
             "; the row is skipped");
}

bool TableReader::FirstOf(const Row& row, std::string_view key) {
  // The set keeps a view and not a copy, so the key must point at text that outlasts it, as a cell
  // does until the next load.
  if (keys_.insert(key).second) return true;
  Skip(row, "repeats the key " + std::string(key) + ", kept from its first row");
  return false;
}

}  // namespace vz
