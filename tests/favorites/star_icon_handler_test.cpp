/*
 * Checks that the stars on sound buttons follow the favourites list. The fixture sets three of
 * them beside one handler; in a fixed step a star looks for its own name among the slots' keys and
 * shows or hides its child object. The keys are read again only after the slots have changed.
 * Tests therefore change the handler, let Lit run a frame, and compare the names of the stars that
 * are showing.
 */
#include "favorites/star_icon_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "favorites/favourite_handler.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

struct StarIconTest : ::testing::Test {
  test::TempDir dir;
  test::Installed<PreferencesStore> store{dir.path / "preferences.db"};
  test::Installed<Content> content{Content::Load(Paths::AssetsDir())};
  test::TestEngine t;
  FavouriteHandler* favorites = nullptr;
  // In the order slap, epic, cosa, which is also the order Lit reports in, whatever the order of
  // adding.
  std::vector<StarIconHandler*> stars;

  void SetUp() override {
    t.Load([&](Scene& s) {
      GameObject& handler = s.CreateObject("favoriteHandler");
      favorites = &handler.AddComponent<FavouriteHandler>();
      for (const char* key : {"slap", "epic", "cosa"}) {
        GameObject& button = s.CreateObject(key);
        auto& star = button.AddComponent<StarIconHandler>();
        star.favoriteManager = &handler;
        star.star = &button.AddChild("star");
        star.name = key;
        stars.push_back(&star);
      }
    });
    t.Frame();
  }
  // The fixed step that follows a change, and which stars it lit.
  std::vector<std::string> Lit() {
    t.Frame(0.02);
    std::vector<std::string> lit;
    for (const StarIconHandler* star : stars)
      if (star->star->activeSelf()) lit.push_back(star->name);
    return lit;
  }
};

TEST_F(StarIconTest, AStarShowsWhileItsSoundIsInAnySlotFromTheNextFixedStep) {
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ((*stars[0]->arrayOfNames)[28], "");
  favorites->AddOrRemoveFavorites("cosa");
  favorites->AddOrRemoveFavorites("slap");
  EXPECT_EQ(Lit(), (std::vector<std::string>{"slap", "cosa"}));
  EXPECT_EQ((*stars[2]->arrayOfNames)[0], "cosa");
  // Compares the pointers, not the names: both stars must refer to the same array.
  EXPECT_EQ(stars[0]->arrayOfNames, stars[2]->arrayOfNames) << "one copy of the keys for all";
  favorites->AddOrRemoveFavorites("cosa");
  EXPECT_EQ(Lit(), std::vector<std::string>{"slap"});
  // "slap" holds one slot, so 27 more leave only the last for "epic". As each call is a toggle,
  // these rows must have distinct keys and include none of the three starred sounds.
  for (int i = 0; i < 27; ++i) favorites->AddOrRemoveFavorites(Content::Current().catalog().rows()[i + 10].key);
  favorites->AddOrRemoveFavorites("epic");
  EXPECT_EQ(Lit(), (std::vector<std::string>{"slap", "epic"})) << "in the last slot";
}

// The buttons of a list that is not shown never take the slots' keys: they keep the empty ones,
// one copy for all of them.
TEST_F(StarIconTest, StarsThatNeverRanShareOneCopyOfTheEmptyKeys) {
  std::vector<StarIconHandler*> hidden;
  t.Load([&](Scene& s) {
    for (const char* key : {"slap", "epic"}) {
      GameObject& button = s.CreateObject(key);
      // Switched off before the star is added, so the star has no active moment in which it could
      // take the keys.
      button.SetActive(false);
      hidden.push_back(&button.AddComponent<StarIconHandler>());
    }
  });
  t.Frame(0.1);
  ASSERT_EQ(hidden.size(), 2u);
  EXPECT_EQ(hidden[0]->arrayOfNames, hidden[1]->arrayOfNames);
  EXPECT_EQ((*hidden[1]->arrayOfNames)[28], "");
}

TEST_F(StarIconTest, SlotsLoadedFromTheStoreLightTheirStars) {
  store->SetString("Name2", "epic");
  store->Commit();
  // The handler started on an empty store, so a value written since then reaches the slots only
  // through this second load.
  favorites->LoadFavorites();
  EXPECT_EQ(Lit(), std::vector<std::string>{"epic"});
}

TEST_F(StarIconTest, AStarHiddenByHandFollowsTheSlotsAgainAtTheirNextChange) {
  favorites->AddOrRemoveFavorites("slap");
  ASSERT_EQ(Lit(), std::vector<std::string>{"slap"});
  stars[0]->star->SetActive(false);
  EXPECT_TRUE(Lit().empty()) << "nothing changed in the slots: nothing is read";
  // A change to another sound is enough: the stars compare again, and the one for "slap" comes
  // back.
  favorites->AddOrRemoveFavorites("epic");
  EXPECT_EQ(Lit(), (std::vector<std::string>{"slap", "epic"}));
}

}  // namespace
}  // namespace vz
