#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vz {

// The pictures of the match-the-pair puzzle: the card faces (each with a name of its own, which is
// what makes two cards a pair) and the card backs of the three skins, in skin order. Read from
// assets/Puzzle/cards.tsv, rows "kind<TAB>name<TAB>picture" under that header, kind "face" or
// "back", pictures relative to the assets folder (TableReader: a bad row or a repeated name is
// skipped, logged with its line).
class PuzzleCards {
 public:
  struct Card {
    std::string name;
    std::string picture;
  };

  // False, with the error logged, when the table cannot be read or lacks its header.
  bool Load(const std::filesystem::path& file);

  const std::vector<Card>& faces() const { return faces_; }
  const std::vector<Card>& backs() const { return backs_; }

 private:
  std::vector<Card> faces_;
  std::vector<Card> backs_;
};

}  // namespace vz
