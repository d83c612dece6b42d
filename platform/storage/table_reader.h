#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vz {

// The rows of a content table: tab-separated cells, one row a line, under a header line when the
// table has one ("\r" before a line's end is dropped, blank lines are skipped). What cannot be
// used is skipped row by row, each with one error line naming the table and the line number, so
// one bad row costs that row and not the table: the table's own checks call Skip, and FirstOf
// keeps the first of rows with the same key. Only a table that cannot be read at all, or whose
// header is not the expected one (its columns would be unknown), gives no rows.
class TableReader {
 public:
  struct Row {
    int line = 0;  // from 1, as an editor numbers them
    std::vector<std::string_view> cells;
  };

  // `name` names the table in the log ("catalog", "music titles").
  explicit TableReader(std::string name) : name_(std::move(name)) {}
  TableReader(const TableReader&) = delete;
  TableReader& operator=(const TableReader&) = delete;

  // Reads the file, regular files only. Beyond maxBytes the rest is not read (one error line);
  // the rows before it are. False, with error() set, when nothing could be read.
  bool Load(const std::filesystem::path& file, std::size_t maxBytes, std::string_view header);
  bool LoadText(std::string text, std::string_view header);

  const std::vector<Row>& rows() const { return rows_; }
  const std::string& error() const { return error_; }

  // Logs the row as skipped, saying why.
  void Skip(const Row& row, std::string_view why);
  // True for the first row with this key; a later one is logged as skipped and gives false.
  bool FirstOf(const Row& row, std::string_view key);

 private:
  std::string name_;
  std::string text_;  // the rows' cells point into it
  std::vector<Row> rows_;
  std::unordered_set<std::string_view> keys_;
  std::string error_;
};

}  // namespace vz
