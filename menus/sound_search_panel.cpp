/*
 * Filters a set of ready-made result buttons by the typed query. Each change of the field's text
 * runs a search that marks the matching catalog rows; the marks and the state of the lists' own
 * buttons then decide what shows, again at each late update while the results are up. The same
 * late update brings the title and search button back once the field is empty and not being
 * edited.
 */
#include "menus/sound_search_panel.h"

#include "content/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/service.h"
#include "platform/engine/game_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"

namespace vz {

// Before the back key's component, after the field's own.
SoundSearchPanel::SoundSearchPanel() { executionOrder = -450; }

void SoundSearchPanel::Open() {
  if (!searchField) return;
  searchField->gameObject().SetActive(true);
  if (title) title->SetActive(false);
  if (searchButton) searchButton->SetActive(false);
  searchField->ActivateInputField();
}

void SoundSearchPanel::Update() {
  Engine* engine = Service<Engine>::Get();
  // While the field is being edited Escape is left to it, and with no query it is left to the back
  // key.
  if (!engine || !searchField || searchField->isEditing() || searchField->text().empty()) return;
  if (engine->input().GetKeyDown(Key::Escape)) {
    engine->input().Consume(Key::Escape);
    searchField->SetText("");
  }
}

void SoundSearchPanel::Start() {
  search_ = SoundSearch(Content::Current().catalog().rows());
  // Sized before the first Search, which writes the marks by row index.
  matched_.assign(search_.size(), 0);
  Ref<SoundSearchPanel> self = this;
  if (searchField)
    searchField->onValueChanged.AddListener([self](const std::string& text) {
      if (self) self->Search(text);
    });
  // Run once for the text already there, so the results panel starts in the matching state.
  Search(searchField ? searchField->text() : std::string());
}

void SoundSearchPanel::Search(const std::string& query) {
  query_ = query;
  std::fill(matched_.begin(), matched_.end(), 0);
  // Judged on the folded text: a query that folds to nothing counts as no search and leaves all
  // marks cleared.
  const bool searching = !SoundSearch::Fold(query).empty();
  if (searching) {
    search_.Find(query, matches_);
    for (std::size_t row : matches_) matched_[row] = 1;
  }
  if (results) results->SetActive(searching);
  if (resultsView) resultsView->ScrollTo(0);
  Show();
}

void SoundSearchPanel::LateUpdate() {
  if (results && results->activeSelf()) Show();
  if (searchField && searchField->gameObject().activeSelf() && !searchField->isEditing() &&
      searchField->text().empty()) {
    searchField->gameObject().SetActive(false);
    if (title) title->SetActive(true);
    if (searchButton) searchButton->SetActive(true);
  }
}

void SoundSearchPanel::Show() {
  std::size_t shown = 0;
  for (const Entry& entry : entries) {
    if (!entry.result) continue;
    // An entry whose row lies beyond the marks stays hidden.
    const bool show = entry.row < matched_.size() && matched_[entry.row] &&
                      (!entry.original || entry.original->activeSelf());
    entry.result->SetActive(show);
    shown += show;
  }
  if (noMatches) noMatches->SetActive(shown == 0);
}

std::size_t SoundSearchPanel::shownCount() const {
  std::size_t shown = 0;
  for (const Entry& entry : entries) shown += entry.result && entry.result->activeSelf();
  return shown;
}

}  // namespace vz
