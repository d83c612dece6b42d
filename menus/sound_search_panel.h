#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "content/sound_search.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace vz {

class InputField;
class ScrollRect;

// The sound search of the header: while the field holds a query, the results panel shows every
// sound whose label or key holds its words (SoundSearch), from all the categories, as the same
// buttons the lists show, and "No sound matches" when none does. Each result stands for a button
// of a list and is shown only while that one is (a Christmas song out of season, a locked sound
// and its locked twin stay as the lists have them).
class SoundSearchPanel : public Behaviour {
 public:
  struct Entry {
    std::size_t row = 0;         // its sound's place in the catalog
    Ref<GameObject> result;      // the button in the results
    Ref<GameObject> original;    // the list's button it stands for; none: always there
  };

  Ref<InputField> searchField;
  Ref<GameObject> results;    // shown while the query has words
  Ref<GameObject> noMatches;  // "No sound matches"
  Ref<ScrollRect> resultsView;  // back to its top at each new query
  // The header shows the field instead of its title and the search button while it is typed into
  // or holds a query.
  Ref<GameObject> title;
  Ref<GameObject> searchButton;
  std::vector<Entry> entries;

  SoundSearchPanel();
  // Shows the field and starts typing into it (the search button, Ctrl+F, "/").
  void Open();

  void Start() override;
  // Escape with results up and no typing empties the query first (before the back key acts).
  void Update() override;
  // Follows the lists' own showing and hiding while the results are up.
  void LateUpdate() override;

  void Search(const std::string& query);
  const std::string& query() const { return query_; }
  std::size_t shownCount() const;

 private:
  void Show();

  SoundSearch search_;
  std::string query_;
  std::vector<std::size_t> matches_;
  std::vector<char> matched_;  // by catalog row
};

}  // namespace vz
