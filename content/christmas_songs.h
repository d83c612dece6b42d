#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The sound keys of the Christmas songs (assets/xmas_songs.txt, one key a line), whose buttons the
// soundboard shows only around Christmas. Read by TableReader: a line that is not one key, or
// repeats one, is skipped with a logged line naming it.
class ChristmasSongs {
 public:
  // Replaces the keys with the file's; false, with the error logged, when it cannot be read at all.
  bool Load(const std::filesystem::path& file);

  bool Contains(std::string_view key) const;
  const std::vector<std::string>& keys() const { return keys_; }  // in file order

 private:
  std::vector<std::string> keys_;
};

}  // namespace vz
