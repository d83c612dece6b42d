#include <gtest/gtest.h>

#include <optional>

#include "favorites/favourite_handler.h"
#include "content/content.h"
#include "menus/toasts/show_toast.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/toast_service.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

struct FavouriteHandlerTest : ::testing::Test {
  test::TempDir dir;
  std::optional<test::Installed<PreferencesStore>> store;
  test::Installed<ToastService> toasts;
  test::Installed<Content> content{Content::Load(Paths::AssetsDir())};
  test::TestEngine t;
  FavouriteHandler* favorites = nullptr;

  void SetUp() override { Open(); }
  PreferencesStore& prefs() { return **store; }

  // A new store on the same file and a new scene: what a restart of the app sees.
  void Open() {
    store.reset();
    store.emplace(dir.path / "preferences.db");
    t.Load([&](Scene& s) {
      auto& o = s.CreateObject("favoriteHandler");
      favorites = &o.AddComponent<FavouriteHandler>();
      favorites->toastManager = &o.AddComponent<ShowToast>();
    });
    t.Frame();  // Start loads the slots
  }
  void AddMany(int count) {
    for (int i = 0; i < count; ++i) favorites->AddOrRemoveFavorites(Content::Current().catalog().rows()[i].key);
  }
};

TEST_F(FavouriteHandlerTest, FirstRunHasEmptySlotsAndWritesNothing) {
  EXPECT_TRUE(favorites->FavoriteKeys().empty());
  for (int i = 0; i < FavouriteHandler::kSlots; ++i) {
    EXPECT_EQ(favorites->text[i], "");
    EXPECT_EQ(favorites->fonts[i], 0);
    EXPECT_EQ(favorites->color[i], 0);
  }
  EXPECT_EQ(prefs().commitCount(), 0);
  EXPECT_FALSE(prefs().HasKey("Name1"));
}

TEST_F(FavouriteHandlerTest, AddingASoundFillsTheFirstSlotWithItsCatalogLook) {
  favorites->AddOrRemoveFavorites("epic");
  EXPECT_EQ(favorites->names[0], "epic");
  EXPECT_EQ(favorites->text[0], "Epic");
  EXPECT_EQ(favorites->fonts[0], 60);
  EXPECT_EQ(favorites->color[0], 2);
  EXPECT_EQ(prefs().GetString("Name1"), "epic");
  EXPECT_EQ(prefs().GetString("Text1"), "Epic");
  EXPECT_EQ(prefs().GetInt("Font1"), 60);
  EXPECT_EQ(prefs().GetInt("Color1"), 2);
  for (int n = 2; n <= 29; ++n) {
    EXPECT_TRUE(prefs().HasKey("Name" + std::to_string(n)));
    EXPECT_EQ(prefs().GetString("Name" + std::to_string(n), "unset"), "");
  }
  EXPECT_EQ(prefs().commitCount(), 1) << "116 writes, one transaction";
  EXPECT_FALSE(prefs().HasPendingChanges());
}

TEST_F(FavouriteHandlerTest, RemovingClosesTheGapAndKeepsTheOrder) {
  for (const char* key : {"slap", "pro", "omg"}) favorites->AddOrRemoveFavorites(key);
  favorites->AddOrRemoveFavorites("pro");
  EXPECT_EQ(favorites->FavoriteKeys(), (std::vector<std::string>{"slap", "omg"}));
  EXPECT_EQ(favorites->names[2], "");
  EXPECT_EQ(prefs().GetString("Name2"), "omg");
  EXPECT_EQ(prefs().GetString("Text2"), "OMG");
  EXPECT_EQ(prefs().GetString("Name3", "unset"), "");
  EXPECT_EQ(prefs().GetInt("Font3", -1), 0);

  int before = prefs().commitCount();
  favorites->RemoveFavorite("not_there");
  EXPECT_EQ(prefs().commitCount(), before + 1) << "a removal that matched nothing still saves";
}

TEST_F(FavouriteHandlerTest, AFullListRefusesTheThirtiethAndFreesASlotOnRemoval) {
  AddMany(29);
  toasts->TakeShown();
  int before = prefs().commitCount();
  const std::string thirtieth = Content::Current().catalog().rows()[29].key;
  favorites->AddOrRemoveFavorites(thirtieth);
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"Favorites list is full"});
  EXPECT_EQ(prefs().commitCount(), before);
  EXPECT_EQ(favorites->FavoriteKeys().size(), 29u);

  const std::string fifth = favorites->names[4];
  favorites->AddOrRemoveFavorites(fifth);
  EXPECT_EQ(favorites->names[28], "");
  favorites->AddOrRemoveFavorites(thirtieth);
  EXPECT_EQ(favorites->names[28], thirtieth);
}

TEST_F(FavouriteHandlerTest, AddOrRemoveTwiceRestoresANonFavouriteAndMovesAFavouriteToTheEnd) {
  for (const char* key : {"slap", "pro", "omg"}) favorites->AddOrRemoveFavorites(key);
  favorites->AddOrRemoveFavorites("easy");
  favorites->AddOrRemoveFavorites("easy");
  EXPECT_EQ(favorites->FavoriteKeys(), (std::vector<std::string>{"slap", "pro", "omg"}));
  favorites->AddOrRemoveFavorites("slap");
  favorites->AddOrRemoveFavorites("slap");
  EXPECT_EQ(favorites->FavoriteKeys(), (std::vector<std::string>{"pro", "omg", "slap"}));
}

TEST_F(FavouriteHandlerTest, AKeyOutsideTheCatalogTakesTheScratchValuesLeftBehind) {
  favorites->AddOrRemoveFavorites("slap");
  favorites->AddOrRemoveFavorites("not_in_the_catalog");
  EXPECT_EQ(favorites->names[1], "not_in_the_catalog");
  EXPECT_EQ(favorites->text[1], "*slap*");
  EXPECT_EQ(favorites->fonts[1], 45);
  EXPECT_EQ(favorites->color[1], 1);

  favorites->PassButtonName("Own");
  favorites->PassButtonFontSize(33);
  favorites->PassButtonColor(4);
  favorites->SearchAudioDictionaries(std::nullopt);
  favorites->SearchAudioDictionaries("Slap");
  EXPECT_EQ(favorites->buttonName, "Own");
  EXPECT_EQ(favorites->fontSize, 33);
  EXPECT_EQ(favorites->buttonColor, 4);
}

TEST_F(FavouriteHandlerTest, TheListComesBackIdenticallyAfterARestart) {
  for (const char* key : {"learn_to_respect_the_bass", "megalovania_kazoo", "cosa"}) favorites->AddOrRemoveFavorites(key);
  auto names = favorites->names;
  auto text = favorites->text;
  auto fonts = favorites->fonts;
  auto color = favorites->color;
  Open();
  EXPECT_EQ(favorites->names, names);
  EXPECT_EQ(favorites->text, text);
  EXPECT_EQ(favorites->text[0], "Learn To  Respect  The  Bass");
  EXPECT_EQ(favorites->fonts, fonts);
  EXPECT_EQ(favorites->color, color);
}

TEST_F(FavouriteHandlerTest, StoredValuesLoadWithoutValidation) {
  prefs().SetString("Name1", "Whatever Key");
  prefs().SetInt("Color1", 9);
  prefs().SetString("Name3", "gap_before_me");
  prefs().Commit();
  Open();
  EXPECT_EQ(favorites->names[0], "Whatever Key");
  EXPECT_EQ(favorites->color[0], 9);
  EXPECT_EQ(favorites->names[1], "");
  EXPECT_EQ(favorites->names[2], "gap_before_me");
}

}  // namespace
}  // namespace vz
