/*
 * Checks how sound search folds text and which catalog rows a query finds. The first test calls
 * the static Fold directly, the second searches a small catalog built in memory, and the last
 * loads the app's own catalog from the source tree and looks up its rows by their own key and
 * label. Find answers with indices into the rows the search was built from, so those same rows are
 * needed to turn a result back into keys.
 */
#include "content/sound_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vz {
namespace {

// The 30 and the 1 fill the two remaining fields with the same values in all rows, since these
// tests search by key and label alone.
std::vector<CatalogRow> Rows(std::initializer_list<std::pair<const char*, const char*>> keysAndLabels) {
  std::vector<CatalogRow> rows;
  for (const auto& [key, label] : keysAndLabels) rows.push_back({key, label, 30, 1});
  return rows;
}

std::vector<std::string> KeysFound(const std::vector<CatalogRow>& rows, std::string_view query) {
  std::vector<std::string> keys;
  for (std::size_t i : SoundSearch(rows).Find(query)) keys.push_back(rows[i].key);
  return keys;
}

TEST(SoundSearch, FoldsCaseAccentsAndSeparators) {
  // Some literals are split, as in "\xA9" "e", because a hex escape takes in all the hex digits
  // that follow it: unsplit, the e would become part of the escape.
  const struct {
    const char* text;
    // An apostrophe vanishes without splitting its word, while a run of spaces, underscores,
    // hyphens or other marks becomes one space, and none is left at either end. The Greek word is
    // expected back byte for byte, capital and accent included.
    const char* folded;
  } cases[] = {
      {"Pok\xC3\xA9mon", "pokemon"},
      {"Cr\xC3\xA8me Br\xC3\xBBL\xC3\xA9" "e", "creme brulee"},
      {"Stra\xC3\x9F" "e \xC3\x86r\xC3\xB8 \xC5\x92uvre \xC5\x81\xC3\xB3" "d\xC5\xBA", "strasse aero oeuvre lodz"},
      {"e\xCC\x81t\xC3\xA9", "ete"},  // a mark typed after its letter
      {"What's  Up  Slappers", "whats up slappers"},
      {"What\xE2\x80\x99s", "whats"},
      {"  welcome__back--slappers!! ", "welcome back slappers"},
      {"caf\xC3\xA9\xC2\xA0noir", "cafe noir"},  // a no-break space separates
      {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1"},
      {"bad\xFF" "byte\xC3", "bad\xFF" "byte\xC3"},  // not UTF-8: kept, never read past the end
      {"", ""},
      {" ?! ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SoundSearch::Fold(c.text), c.folded);
  }
}

TEST(SoundSearch, EveryWordMustAppearInTheLabelOrTheKey) {
  const auto rows = Rows({
      {"learn_to_respect_the_bass", "Learn To  Respect  The  Bass"},
      {"whats_up_slappers", "What's  Up  Slappers"},
      {"pokemon", "Pok\xC3\xA9mon"},
      {"slap", "Slap!"},
      {"tommy_bass", "Bass Review"},
  });
  const struct {
    const char* query;
    // Listed in row order, not by how well a row matches. A query word may match inside a longer
    // one, so "slap" also finds "Slappers", and a query that folds to nothing matches all rows.
    std::vector<std::string> keys;
  } cases[] = {
      {"slap", {"whats_up_slappers", "slap"}},
      {"SLAP", {"whats_up_slappers", "slap"}},
      {"pok\xC3\xA9mon", {"pokemon"}},
      {"POKEMON", {"pokemon"}},
      {"what's up", {"whats_up_slappers"}},
      {"whats_up", {"whats_up_slappers"}},
      {"bass respect", {"learn_to_respect_the_bass"}},
      {"bass", {"learn_to_respect_the_bass", "tommy_bass"}},
      {"tommy", {"tommy_bass"}},           // by its key alone
      {"review tommy", {"tommy_bass"}},    // one word in the label, one in the key
      {"bassreview", {}},                  // never across the label's words
      {"reviewtommy", {}},                 // nor from the label into the key
      {"zzz", {}},
      {"slap zzz", {}},
      {"", {"learn_to_respect_the_bass", "whats_up_slappers", "pokemon", "slap", "tommy_bass"}},
      {"  !? ", {"learn_to_respect_the_bass", "whats_up_slappers", "pokemon", "slap", "tommy_bass"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(KeysFound(rows, c.query), c.keys);
  }
}

TEST(SoundSearch, EveryRowOfTheAppsCatalogIsFoundByItsKeyAndByItsLabel) {
  std::string error;
  const SoundCatalog catalog =
      SoundCatalog::Load(std::filesystem::path(VZ_SOURCE_DIR) / "assets" / "catalog.tsv", error);
  ASSERT_EQ(error, "");
  // Pins the size of the catalog: adding or removing a sound means changing this number.
  ASSERT_EQ(catalog.rows().size(), 340u);
  const SoundSearch search(catalog.rows());
  std::vector<std::size_t> matches;
  for (std::size_t i = 0; i < catalog.rows().size(); ++i) {
    const CatalogRow& row = catalog.rows()[i];
    for (const std::string& query : {row.key, row.label}) {
      SCOPED_TRACE(query);
      search.Find(query, matches);
      // Other rows may match as well, because a short key can be part of a longer label, so only
      // the row's presence and the ascending order are checked.
      EXPECT_NE(std::find(matches.begin(), matches.end(), i), matches.end());
      EXPECT_TRUE(std::is_sorted(matches.begin(), matches.end()));
    }
  }
  EXPECT_TRUE(search.Find("no sound is called this").empty());
}

}  // namespace
}  // namespace vz
