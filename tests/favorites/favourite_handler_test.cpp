/*
 * Exercises the favourites list, its saving, its two timed modes and its screen against a real
 * preferences store in a temporary directory. The first fixture has little more than the handler
 * and its toasts, and can reopen the store to act out a restart; the second adds the mode buttons,
 * the slot buttons, a sound manager and an internet check. Both build the scene first and then run
 * a frame, so that the handler has started before a test uses it. Outcomes are read from the
 * handler's arrays, the stored keys, the record's flags, the buttons and the toasts.
 */
#include <gtest/gtest.h>

#include <optional>

#include "favorites/favourite_handler.h"
#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "content/content.h"
#include "content/palette.h"
#include "menus/toasts/show_toast.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/toast_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/favorites/scripted_internet_check.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Members are destroyed in reverse order: the engine with its scene goes first, then the services
// its components use, and the directory last, after the store that keeps a file in it.
struct FavouriteHandlerTest : ::testing::Test {
  test::TempDir dir;
  // Optional so that Open can end one store and begin another within a single test.
  std::optional<test::Installed<PreferencesStore>> store;
  test::Installed<ToastService> toasts;
  test::Installed<Content> content{Content::Load(Paths::AssetsDir())};
  test::TestEngine t;
  // Belongs to the scene. Each Open points it at a new component, so pointers or references into
  // the earlier one must not be kept across that call.
  FavouriteHandler* favorites = nullptr;

  void SetUp() override { Open(); }
  // The first star opens the optional, the second the Installed wrapper around the store.
  PreferencesStore& prefs() { return **store; }

  // A new store on the same file and a new scene: what a restart of the app sees.
  void Open() {
    // The old store is gone before the new one opens the file, so the new one can know only what
    // reached the disk.
    store.reset();
    store.emplace(dir.path / "preferences.db");
    t.Load([&](Scene& s) {
      auto& o = s.CreateObject("favoriteHandler");
      favorites = &o.AddComponent<FavouriteHandler>();
      favorites->toastManager = &o.AddComponent<ShowToast>();
    });
    t.Frame();  // Start loads the slots
  }
  // Each call is a toggle, so this fills count slots only if the first count catalog keys are
  // distinct and none of them is a favourite yet; a repeated key would be taken out again.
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
  // Loading from a store without the keys falls back to empty values in memory and must not write
  // those back.
  EXPECT_FALSE(prefs().HasKey("Name1"));
}

TEST_F(FavouriteHandlerTest, AddingASoundFillsTheFirstSlotWithItsCatalogLook) {
  favorites->AddOrRemoveFavorites("epic");
  EXPECT_EQ(favorites->names[0], "epic");
  EXPECT_EQ(favorites->text[0], "Epic");
  EXPECT_EQ(favorites->fonts[0], 60);
  EXPECT_EQ(favorites->color[0], 2);
  // The arrays count slots from 0 and the stored keys from 1: names[0] is Name1 and names[28] is
  // Name29.
  EXPECT_EQ(prefs().GetString("Name1"), "epic");
  EXPECT_EQ(prefs().GetString("Text1"), "Epic");
  EXPECT_EQ(prefs().GetInt("Font1"), 60);
  EXPECT_EQ(prefs().GetInt("Color1"), 2);
  // Empty slots are saved too. The "unset" default tells a stored empty string from a key that is
  // missing.
  for (int n = 2; n <= 29; ++n) {
    EXPECT_TRUE(prefs().HasKey("Name" + std::to_string(n)));
    EXPECT_EQ(prefs().GetString("Name" + std::to_string(n), "unset"), "");
  }
  // 29 slots with a name, a text, a font size and a colour each make 29 x 4 = 116 writes.
  EXPECT_EQ(prefs().commitCount(), 1) << "116 writes, one transaction";
  EXPECT_FALSE(prefs().HasPendingChanges());
}

TEST_F(FavouriteHandlerTest, RemovingClosesTheGapAndKeepsTheOrder) {
  for (const char* key : {"slap", "pro", "omg"}) favorites->AddOrRemoveFavorites(key);
  favorites->AddOrRemoveFavorites("pro");
  // "pro" was in the second slot, so "omg" moves from the third to the second in memory and in the
  // store. The third slot is then overwritten with empty values; otherwise "omg" would come back
  // twice after a restart.
  EXPECT_EQ(favorites->FavoriteKeys(), (std::vector<std::string>{"slap", "omg"}));
  EXPECT_EQ(favorites->names[2], "");
  EXPECT_EQ(prefs().GetString("Name2"), "omg");
  EXPECT_EQ(prefs().GetString("Text2"), "OMG");
  EXPECT_EQ(prefs().GetString("Name3", "unset"), "");
  // The default of -1 shows that a 0 was really stored and the key not merely absent.
  EXPECT_EQ(prefs().GetInt("Font3", -1), 0);

  int before = prefs().commitCount();
  favorites->RemoveFavorite("not_there");
  EXPECT_EQ(prefs().commitCount(), before + 1) << "a removal that matched nothing still saves";
}

TEST_F(FavouriteHandlerTest, AFullListRefusesTheThirtiethAndFreesASlotOnRemoval) {
  AddMany(29);
  // Empties the list of shown toasts, so that the check below sees only what the refusal shows.
  toasts->TakeShown();
  int before = prefs().commitCount();
  const std::string thirtieth = Content::Current().catalog().rows()[29].key;
  favorites->AddOrRemoveFavorites(thirtieth);
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{"Favorites list is full"});
  // A refused addition leaves the list as it was and saves nothing, unlike a removal without a
  // match, which still commits.
  EXPECT_EQ(prefs().commitCount(), before);
  EXPECT_EQ(favorites->FavoriteKeys().size(), 29u);

  // A copy, because the removal shifts the later keys down and puts another one into names[4].
  const std::string fifth = favorites->names[4];
  favorites->AddOrRemoveFavorites(fifth);
  // The keys behind the fifth each move down by one, so the free slot is always the last one in
  // use, here index 28, and the refused key now fits there.
  EXPECT_EQ(favorites->names[28], "");
  favorites->AddOrRemoveFavorites(thirtieth);
  EXPECT_EQ(favorites->names[28], thirtieth);
}

TEST_F(FavouriteHandlerTest, AddOrRemoveTwiceRestoresANonFavouriteAndMovesAFavouriteToTheEnd) {
  for (const char* key : {"slap", "pro", "omg"}) favorites->AddOrRemoveFavorites(key);
  // "easy" is not in the list, so the first call adds it and the second removes it. For "slap"
  // below the order is reversed: it leaves the first slot, then returns in the first free one,
  // behind "omg".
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
  // The lookup of the unknown key finds nothing and leaves buttonName, fontSize and buttonColor as
  // the lookup of "slap" set them, so the new slot is filled with "*slap*", 45 and 1.
  EXPECT_EQ(favorites->text[1], "*slap*");
  EXPECT_EQ(favorites->fonts[1], 45);
  EXPECT_EQ(favorites->color[1], 1);

  favorites->PassButtonName("Own");
  favorites->PassButtonFontSize(33);
  favorites->PassButtonColor(4);
  // Neither a missing key nor "Slap" changes the scratch values: keys are compared with their
  // case, and the catalog's key is "slap".
  favorites->SearchAudioDictionaries(std::nullopt);
  favorites->SearchAudioDictionaries("Slap");
  EXPECT_EQ(favorites->buttonName, "Own");
  EXPECT_EQ(favorites->fontSize, 33);
  EXPECT_EQ(favorites->buttonColor, 4);
}

TEST_F(FavouriteHandlerTest, TheListComesBackIdenticallyAfterARestart) {
  for (const char* key : {"learn_to_respect_the_bass", "megalovania_kazoo", "cosa"}) favorites->AddOrRemoveFavorites(key);
  // Copies of the arrays, since Open replaces the handler they are read from.
  auto names = favorites->names;
  auto text = favorites->text;
  auto fonts = favorites->fonts;
  auto color = favorites->color;
  Open();
  EXPECT_EQ(favorites->names, names);
  EXPECT_EQ(favorites->text, text);
  // The double spaces of the catalog label must survive saving, because the screen turns them into
  // line breaks.
  EXPECT_EQ(favorites->text[0], "Learn To  Respect  The  Bass");
  EXPECT_EQ(favorites->fonts, fonts);
  EXPECT_EQ(favorites->color, color);
}

TEST_F(FavouriteHandlerTest, StoredValuesLoadWithoutValidation) {
  // Written past the handler, straight into the store: a colour class outside 1 to 5, and a name
  // in the third slot while the second stays empty.
  prefs().SetString("Name1", "Whatever Key");
  prefs().SetInt("Color1", 9);
  prefs().SetString("Name3", "gap_before_me");
  prefs().Commit();
  Open();
  EXPECT_EQ(favorites->names[0], "Whatever Key");
  EXPECT_EQ(favorites->color[0], 9);
  EXPECT_EQ(favorites->names[1], "");
  // Loading does not close the gap, so the name stays in the slot it was stored in.
  EXPECT_EQ(favorites->names[2], "gap_before_me");
}

// The handler with its mode buttons, two Christmas buttons, the 29 slot buttons of the favourites
// screen, a sound library whose requests are recorded, and an internet check the test answers.
struct FavouriteModesTest : ::testing::Test {
  test::TempDir dir;
  test::Installed<PreferencesStore> store{dir.path / "preferences.db"};
  test::Installed<ToastService> toasts;
  test::Installed<Content> content{Content::Load(Paths::AssetsDir())};
  test::TestEngine t;
  test::Installed<UiSystem> ui{t.engine()};
  test::ScriptedInternetCheck internet;
  FavouriteHandler* favorites = nullptr;
  PlayerPrefsManager* record = nullptr;
  std::vector<std::string> requests;  // what reached the sound library: "sfx key" or "music key"
  std::function<void(PlayerPrefsManager&)> beforeStart;

  void SetUp() override {
    // Set before the scene is built, so that a component asking for the data directory gets the
    // temporary one.
    Paths::SetDataDir(dir.path);
    t.Load([&](Scene& s) {
      record = &s.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      auto& o = s.CreateObject("favoriteHandler");
      favorites = &o.AddComponent<FavouriteHandler>();
      favorites->toastManager = &o.AddComponent<ShowToast>();
      favorites->saveDataManager = record;
      favorites->checkInternetConnection = internet.Check();
      favorites->favoritesButton = &ImageButton(s, "favoritesButton");
      favorites->shareButton = &ImageButton(s, "shareButton").gameObject();
      for (int i = 0; i < 2; ++i) favorites->xmasSongs.emplace_back(&ImageButton(s, "xmas" + std::to_string(i)));
      for (int i = 0; i < FavouriteHandler::kSlots; ++i) {
        Button& slot = ImageButton(s, "slot" + std::to_string(i + 1));
        Outline& edge = slot.gameObject().AddComponent<Outline>();
        edge.effectColor = kLayoutColor;
        slot.colors.pressedColor = kLayoutColor;
        // The caption sits one level down, as in the layout.
        Text& caption = slot.gameObject().AddChild("frame").AddChild("label").AddComponent<Text>();
        caption.color = kLayoutColor;
        favorites->favoritesButtonsArray.emplace_back(&slot.gameObject());
      }
      auto& sounds = s.CreateObject("soundManager").AddComponent<SoundManager>();
      // Returning true marks the request as taken, so it ends in this record and the library does
      // not go on to play it.
      sounds.routes.push_back([this](const std::string& key, bool music) {
        requests.push_back((music ? "music " : "sfx ") + key);
        return true;
      });
      favorites->soundManager = &sounds;
    });
    if (beforeStart) beforeStart(*record);
    t.Frame();
  }

  static Button& ImageButton(Scene& s, const std::string& name) {
    GameObject& object = s.CreateObject(name);
    // White is also what a slot with colour class 0 is expected to keep on the screen.
    object.AddComponent<Image>().color = Color::White();
    return object.AddComponent<Button>();
  }
  // A colour the tests can recognise: where it is still found after a frame, the handler has left
  // the layout's own colour alone.
  static constexpr Color kLayoutColor = Color::Bytes(10, 20, 30);

  Color Tint(const char* button) {
    return SceneManager::GetActiveScene()->Find(button)->GetComponent<Image>()->color;
  }
  std::pair<bool, bool> Flags() const { return {record->favoritesToggle, record->shareToggle}; }
  GameObject& Slot(int i) { return *favorites->favoritesButtonsArray[i]; }
};

using Modes = std::pair<bool, bool>;  // favourites, share: as the record holds them
const Modes kNone{false, false}, kFavorites{true, false}, kShare{false, true};

TEST_F(FavouriteModesTest, TheSceneStartsInTheNormalStateWhateverTheSaveFileHeld) {
  record->favoritesToggle = true;
  record->shareToggle = true;
  SetUp();
  EXPECT_EQ(Flags(), kNone);
}

TEST_F(FavouriteModesTest, AModeTurnsItselfOffTenSecondsOfRealTimeLater) {
  favorites->ToggleFavoritesButton();
  EXPECT_EQ(Flags(), kFavorites);
  EXPECT_EQ(Tint("favoritesButton"), FavouriteHandler::kModeOnTint);
  EXPECT_EQ(Tint("shareButton"), FavouriteHandler::kModeOffTint);
  Time::SetTimeScale(0.25f);  // real time, not game time
  // By the end of both runs 10.1 real seconds have passed but only about 2.5 of game time, so a
  // timer counting game time would still leave the mode on.
  t.Run(9.9);
  EXPECT_EQ(Flags(), kFavorites);
  t.Run(0.2);
  // The scale is set through a static call and not through the fixture, so it is put back instead
  // of being left for later tests.
  Time::SetTimeScale(1);
  EXPECT_EQ(Flags(), kNone);
  EXPECT_EQ(Tint("favoritesButton"), FavouriteHandler::kModeOffTint);
  EXPECT_EQ(Tint("shareButton"), FavouriteHandler::kModeOffTint);
}

TEST_F(FavouriteModesTest, TimersAreNeverCancelledSoTheFirstOneEndsAModeTurnedOnAgain) {
  favorites->ToggleFavoritesButton();
  t.Run(3);
  favorites->ToggleFavoritesButton();
  // The second press turns the mode off but leaves its timer running.
  EXPECT_EQ(Flags(), kNone);
  favorites->ToggleFavoritesButton();
  EXPECT_EQ(Flags(), kFavorites);
  // 3 + 7.1 = 10.1 seconds after the first press, just past its timer. The timer of the latest
  // activation would have kept the mode on until second 13.
  t.Run(7.1);
  EXPECT_EQ(Flags(), kNone) << "the first timer, 7 seconds after the second activation";
}

TEST_F(FavouriteModesTest, TheShareButtonTurnsShareModeOnOnlyOnceTheInternetIsReachable) {
  favorites->ToggleFavoritesButton();
  t.Run(4);
  internet.online = true;
  favorites->ToggleShareButton();
  EXPECT_EQ(Flags(), kFavorites) << "nothing changes before the check reports";
  t.Frame();
  EXPECT_EQ(Flags(), kShare);
  EXPECT_EQ(Tint("shareButton"), FavouriteHandler::kModeOnTint);
  EXPECT_EQ(Tint("favoritesButton"), FavouriteHandler::kModeOffTint);
  // With the 4 seconds before, this passes the favourites timer's ten, while share mode itself is
  // only about six seconds old.
  t.Run(6.1);
  EXPECT_EQ(Flags(), kNone) << "the favourites timer ends share mode too";

  internet.online = false;
  // Clears earlier toasts, so that only the offline message is compared.
  toasts->TakeShown();
  favorites->ToggleShareButton();
  t.Frame();
  EXPECT_EQ(Flags(), kNone);
  EXPECT_EQ(Tint("shareButton"), FavouriteHandler::kModeOffTint);
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{FavouriteHandler::kShareNeedsInternet});
  EXPECT_EQ(internet.checks, 2);
}

TEST_F(FavouriteModesTest, PressingAModesButtonAgainTurnsItOffWithoutAnInternetCheck) {
  internet.online = true;
  favorites->ToggleShareButton();
  t.Frame();
  favorites->ToggleShareButton();
  EXPECT_EQ(Flags(), kNone);
  // Still one check: the second press only ended share mode.
  EXPECT_EQ(internet.checks, 1);
  favorites->ToggleFavoritesButton();
  favorites->ToggleFavoritesButton();
  EXPECT_EQ(Flags(), kNone);
}

TEST_F(FavouriteModesTest, BackLeavesOneModePerPressFavouritesFirst) {
  struct Case {
    const char* name;
    Modes before;
    Modes after;
  };
  const Case cases[] = {{"no mode", kNone, kNone},
                        {"favourites", kFavorites, kNone},
                        {"share", kShare, kNone},
                        {"both, as only a save file could leave them", {true, true}, kShare}};
  // The flags are written straight to the record, so each case begins in its own state and no
  // press starts a timer or an internet check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record->favoritesToggle = c.before.first;
    record->shareToggle = c.before.second;
    favorites->BackButtonFavoriteHandler();
    EXPECT_EQ(Flags(), c.after);
  }
}

TEST_F(FavouriteModesTest, WhileTheMemesMenuIsOpenTheShareButtonSharesTheShownMeme) {
  GameObject& memes = SceneManager::GetActiveScene()->CreateObject("memes");
  favorites->memesMenu = &memes;
  int memeShares = 0;
  favorites->shareShownMeme = [&memeShares] { ++memeShares; };
  internet.online = true;
  favorites->ToggleShareButton();
  t.Frame();
  EXPECT_EQ(memeShares, 1);
  EXPECT_EQ(Flags(), kNone);
  // What counts is whether the menu object is active, not whether memesMenu is set: once it is
  // hidden, the same button turns on share mode again.
  memes.SetActive(false);
  favorites->ToggleShareButton();
  t.Frame();
  EXPECT_EQ(Flags(), kShare);
}

TEST_F(FavouriteModesTest, TheChristmasButtonsTakeNoTapsInFavouritesModeFromTheNextFixedStep) {
  favorites->ToggleFavoritesButton();
  // The press changes only the mode. The buttons follow it in a fixed step, so a frame has to pass
  // before they are checked.
  t.Frame();
  for (const auto& song : favorites->xmasSongs) EXPECT_FALSE(song->interactable);
  favorites->ToggleFavoritesButton();
  t.Frame();
  for (const auto& song : favorites->xmasSongs) EXPECT_TRUE(song->interactable);
}

TEST_F(FavouriteModesTest, TheScreenShowsEachFilledSlotWithItsLookAndHidesTheEmptyOnes) {
  t.Frame();
  for (int i = 0; i < FavouriteHandler::kSlots; ++i) EXPECT_FALSE(Slot(i).activeSelf()) << "all empty";

  for (const char* key : {"learn_to_respect_the_bass", "epic", "bass_review", "cosa", "congrats_therapy"})
    favorites->AddOrRemoveFavorites(key);
  // Not in the catalog, so it takes over the look of "congrats_therapy", which was looked up just
  // before. That is why slots 4 and 5 are both expected to show "Congrats" in size 28.
  favorites->AddOrRemoveFavorites("not_in_the_catalog");
  favorites->color[5] = 0;  // a colour class outside 1 to 5
  t.Frame();
  struct Case {
    int slot;
    const char* shown;
    int fontSize;
    // 0 stands for no class: the slot must be shown, but with the colours it had from the layout.
    int colourClass;
  };
  // Two spaces in a label become a line break and a single one stays: "Learn To  Respect  The
  // Bass" is shown on four lines, the first being "Learn To".
  const Case cases[] = {{0, "Learn To\nRespect\nThe\nBass", 30, 1}, {1, "Epic", 60, 2}, {2, "Bass\nReview", 40, 3},
                        {3, "Cosa?", 50, 4},  {4, "Congrats", 28, 5}, {5, "Congrats", 28, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    GameObject& slot = Slot(c.slot);
    ASSERT_TRUE(slot.activeSelf());
    const Text& caption = *slot.GetComponentInChildren<Text>();
    EXPECT_EQ(caption.text, c.shown);
    EXPECT_EQ(caption.fontSize, c.fontSize);
    // The palette is asked only for classes 1 to 5; for 0 the layout's colour is expected instead.
    const Color outline = c.colourClass ? Palette::OfClass(c.colourClass).outline : kLayoutColor;
    EXPECT_EQ(caption.color, outline);
    EXPECT_EQ(slot.GetComponent<Outline>()->effectColor, outline);
    EXPECT_EQ(slot.GetComponent<Button>()->colors.pressedColor,
              c.colourClass ? Palette::OfClass(c.colourClass).pressed : kLayoutColor);
    EXPECT_EQ(slot.GetComponent<Image>()->color, c.colourClass ? Palette::OfClass(c.colourClass).card : Color::White());
  }
  for (int i = 6; i < FavouriteHandler::kSlots; ++i) EXPECT_FALSE(Slot(i).activeSelf());

  favorites->AddOrRemoveFavorites("learn_to_respect_the_bass");
  t.Frame();
  // Removing the first favourite moves the other five down by one, so "Epic" arrives in slot 0 and
  // slot 5, now empty, is hidden again.
  EXPECT_EQ(Slot(0).GetComponentInChildren<Text>()->text, "Epic");
  EXPECT_FALSE(Slot(5).activeSelf());
}

TEST_F(FavouriteModesTest, ASlotPlaysItsFavouriteThroughTheFavouritesRequest) {
  favorites->AddOrRemoveFavorites("epic");
  favorites->PlaySFXFavorites(0);
  // Slots run from 0 to 28, so 29 and -1 are the nearest indices outside, and neither may lead to
  // a request.
  favorites->PlaySFXFavorites(29);
  favorites->PlaySFXFavorites(-1);
  EXPECT_EQ(requests, std::vector<std::string>{"sfx epic"});
}

}  // namespace
}  // namespace vz
