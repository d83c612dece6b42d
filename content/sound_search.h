#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound_catalog.h"

namespace vz {

// Finds sounds by what their buttons say. A row matches when every word of the query appears in
// its label or its key, compared folded: lower case, accents off ("é" is "e", "ß" is "ss"),
// apostrophes dropped ("whats" finds "What's"), and every other run of punctuation, spaces or
// underscores one space, so "welcome back" finds "welcome_back_slappers" and "Learn To  Respect".
// The folded texts are made once, so a keystroke only scans them.
class SoundSearch {
 public:
  SoundSearch() = default;
  explicit SoundSearch(const std::vector<CatalogRow>& rows);

  // The positions (in the rows given) of the rows that match, in their order. A query without
  // words matches every row.
  std::vector<std::size_t> Find(std::string_view query) const;
  // The same into a list kept by the caller, so typing reuses its room.
  void Find(std::string_view query, std::vector<std::size_t>& matches) const;

  std::size_t size() const { return haystacks_.size(); }

  // The folded form both sides are compared in (UTF-8 in, UTF-8 out; bytes that are not UTF-8
  // are kept as they are).
  static std::string Fold(std::string_view text);

 private:
  // Folded label and folded key of one row, with a line break between them, which no folded
  // text holds, so that no word is found across the two.
  std::vector<std::string> haystacks_;
};

}  // namespace vz
