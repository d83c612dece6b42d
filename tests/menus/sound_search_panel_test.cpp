#include "menus/sound_search_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/content.h"
#include "platform/render/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// The header's field, a results panel with one result per catalog row, and a list button of its
// own for two of them: "slap" (shown) and "pokemon" (hidden, as a Christmas song is out of season).
struct SearchScene {
  // The member order matters: the content must exist before the scope that installs it, and the
  // engine before the UI system built on it. Destruction runs in reverse, so each outlives what
  // uses it.
  Content content = Content::Load(std::filesystem::path(VZ_SOURCE_DIR) / "assets");
  Service<Content>::Scope installed{content};
  test::TestEngine t;
  test::Installed<UiSystem> ui{t.engine()};
  InputField* field = nullptr;
  SoundSearchPanel* panel = nullptr;
  GameObject* pokemonInList = nullptr;

  SearchScene() {
    t.Load([&](Scene& scene) {
      GameObject& canvas = scene.CreateObject("canvas");
      canvas.AddComponent<Canvas>();
      GameObject& fieldObject = canvas.AddChild("searchField");
      fieldObject.layout = LayoutBox::Rect(100, 20, 800, 100);
      fieldObject.AddComponent<Image>();
      field = &fieldObject.AddComponent<InputField>();
      field->textComponent = &fieldObject.AddChild("text").AddComponent<Text>();
      GameObject& lists = canvas.AddChild("lists");
      GameObject& slapInList = lists.AddChild("slap");
      pokemonInList = &lists.AddChild("pokemon");
      pokemonInList->SetActive(false);

      panel = &scene.CreateObject("search").AddComponent<SoundSearchPanel>();
      panel->searchField = field;
      GameObject& results = canvas.AddChild("searchResults");
      panel->results = &results;
      panel->noMatches = &results.AddChild("noMatches");
      const auto& rows = content.catalog().rows();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // The result object takes the row's key as its name, which is what Shown searches for.
        GameObject& result = results.AddChild(rows[i].key);
        // Every row other than these two gets a null original, so no list can hide its result.
        GameObject* original = rows[i].key == "slap" ? &slapInList : rows[i].key == "pokemon" ? pokemonInList : nullptr;
        panel->entries.push_back({i, &result, original});
      }
    });
    t.Frame();
  }
  bool Shown(const char* key) {
    for (const auto& entry : panel->entries)
      if (entry.result->name == key) return entry.result->activeInHierarchy();
    // Records a failure without ending the test, so a mistyped key cannot pass for a hidden
    // result.
    ADD_FAILURE() << "no result " << key;
    return false;
  }
};

TEST(SoundSearchPanel, TheResultsFollowTheQueryAndTheLists) {
  SearchScene s;
  ASSERT_EQ(s.content.catalog().rows().size(), 340u);
  EXPECT_FALSE(s.panel->results->activeSelf()) << "nothing searched: the screen is as it was";

  // The two escaped bytes are the UTF-8 form of an accented capital E, so finding "pokemon" with
  // this query needs both case and accent to be ignored.
  s.field->SetText("POK\xC3\x89MON");
  EXPECT_TRUE(s.panel->results->activeSelf());
  EXPECT_EQ(s.panel->shownCount(), 0u) << "its list hides it";
  EXPECT_TRUE(s.panel->noMatches->activeSelf());
  s.pokemonInList->SetActive(true);  // the season comes
  s.t.Frame();
  EXPECT_TRUE(s.Shown("pokemon"));
  EXPECT_EQ(s.panel->shownCount(), 1u);
  EXPECT_FALSE(s.panel->noMatches->activeSelf());

  s.field->SetText("slap");
  EXPECT_TRUE(s.Shown("slap"));
  EXPECT_TRUE(s.Shown("whats_up_slappers")) << "by its label, from another list than its own";
  EXPECT_FALSE(s.Shown("pokemon"));
  EXPECT_GT(s.panel->shownCount(), 5u);

  // Each word has to match: "slap" alone finds more than five results, and adding a word that
  // matches nothing leaves none.
  s.field->SetText("slap zzzz");
  EXPECT_EQ(s.panel->shownCount(), 0u);
  EXPECT_TRUE(s.panel->noMatches->activeSelf());

  s.field->SetText(" ");
  EXPECT_FALSE(s.panel->results->activeSelf()) << "a query of no words searches nothing";
}

}  // namespace
}  // namespace vz
