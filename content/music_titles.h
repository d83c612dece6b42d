#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz {

// The display titles of the music keys, read from a table of "key<TAB>title" rows under the
// header "key<TAB>title" (TableReader: a malformed row or a repeated key is skipped, logged with
// its line). Keys compare exactly; titles are kept byte for byte (UTF-8).
class MusicTitles {
 public:
  using Row = std::pair<std::string, std::string>;

  // Replaces the rows with the file's; false, with the error logged, when it cannot be read or
  // does not start with its header.
  bool Load(const std::filesystem::path& file);

  // The title of a key, or null for a key the table does not hold.
  const std::string* Find(std::string_view key) const;
  const std::vector<Row>& rows() const { return rows_; }  // in file order

 private:
  std::vector<Row> rows_;
};

}  // namespace vz
