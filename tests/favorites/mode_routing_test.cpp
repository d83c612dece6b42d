/*
 * Checks where a sound request ends up while favourites or share mode is on. A request enters
 * through PlaySFX or PlayBoardMusic and meets the installed routing first, which adds or removes a
 * favourite, shares the sound, refuses it or lets it pass to the recording route. The tests set
 * the modes on the record the routing reads, then look at the played and shared keys, the
 * favourites list and the toasts. An effect in share mode waits for an internet check, so those
 * tests run a frame before looking.
 */
#include "favorites/mode_routing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "content/content.h"
#include "favorites/favourite_handler.h"
#include "menus/toasts/show_toast.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/toast_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/favorites/scripted_internet_check.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// The routing in front of a sound library whose own playing is replaced by a last route that
// records what would have played.
struct ModeRoutingTest : ::testing::Test {
  test::TempDir dir;
  test::Installed<PreferencesStore> store{dir.path / "preferences.db"};
  test::Installed<ToastService> toasts;
  test::Installed<Content> content{Content::Load(Paths::AssetsDir())};
  test::TestEngine t;
  test::ScriptedInternetCheck internet;
  PlayerPrefsManager* record = nullptr;
  SoundManager* sounds = nullptr;
  FavouriteHandler* favorites = nullptr;
  GameObject* shareButton = nullptr;
  std::vector<std::string> played, shared;

  void SetUp() override {
    Paths::SetDataDir(dir.path);
    t.Load([&](Scene& s) {
      record = &s.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      sounds = &s.CreateObject("soundManager").AddComponent<SoundManager>();
      GameObject& handler = s.CreateObject("favoriteHandler");
      favorites = &handler.AddComponent<FavouriteHandler>();
      shareButton = &s.CreateObject("shareButton");
      // Starts with the tint of a mode that is on, so that the offline test can see it change
      // back.
      shareButton->AddComponent<Image>().color = FavouriteHandler::kModeOnTint;
      shareButton->AddComponent<Button>();
      // This pointer ends with the lambda, so the routing lives on only through what Install keeps
      // of it.
      auto routing = std::make_shared<ModeRouting>();
      routing->soundManager = sounds;
      routing->favoriteHandler = favorites;
      routing->saveDataManager = record;
      routing->toastManager = &handler.AddComponent<ShowToast>();
      routing->shareButton = shareButton;
      routing->checkInternetConnection = internet.Check();
      routing->shareSound = [this](const std::string& key) { shared.push_back(key); };
      ModeRouting::Install(routing);
      // Added after Install, so the routing sees each request first and a key lands in played only
      // if the routing let it pass.
      sounds->routes.push_back([this](const std::string& key, bool) {
        played.push_back(key);
        return true;
      });
    });
    t.Frame();
  }
  // Bypasses the handler, so no mode timer starts and the share button keeps its tint.
  void SetModes(bool favorite, bool share) {
    record->favoritesToggle = favorite;
    record->shareToggle = share;
  }
  // PlayRandomSound's request, with the random mark, for a known key.
  void RandomRequest(const std::string& key) {
    // Must be set anew for each request, because handling one clears the mark.
    sounds->randomButtonIsSelected = true;
    sounds->PlaySFX(key);
  }
};

TEST_F(ModeRoutingTest, WithNoModeOnEveryRequestPlays) {
  sounds->PlaySFX("epic");
  sounds->PlayBoardMusic("bass_review");
  RandomRequest("omg");
  EXPECT_EQ(played, (std::vector<std::string>{"epic", "bass_review", "omg"}));
  EXPECT_TRUE(favorites->FavoriteKeys().empty());
}

TEST_F(ModeRoutingTest, InFavouritesModeATapAddsOrRemovesAndPlaysNothing) {
  SetModes(true, false);
  sounds->PlaySFX("epic");
  sounds->PlayBoardMusic("bass_review");
  EXPECT_EQ(favorites->FavoriteKeys(), (std::vector<std::string>{"epic", "bass_review"}));
  // The same taps again: both keys are in the list now, so each is taken out.
  sounds->PlaySFX("epic");
  sounds->PlayBoardMusic("bass_review");
  EXPECT_TRUE(favorites->FavoriteKeys().empty());
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(sounds->favoritesToggle) << "the library's copy of the flags follows the record";
}

TEST_F(ModeRoutingTest, TheRandomSoundIsRefusedInEitherModeAndTheMarkCoversOnlyItsRequest) {
  for (auto [favorite, share] : {std::pair{true, false}, {false, true}}) {
    SCOPED_TRACE(favorite ? "favourites" : "share");
    SetModes(favorite, share);
    toasts->TakeShown();
    RandomRequest("omg");
    EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{ModeRouting::kRandomRefused});
    EXPECT_FALSE(sounds->randomButtonIsSelected);
  }
  SetModes(false, false);
  RandomRequest("omg");
  EXPECT_EQ(played, std::vector<std::string>{"omg"});
  SetModes(true, false);
  // The mark was cleared both when the random sound was refused and when it was played. Were it
  // still set, this tap would be refused too and "epic" would not be added.
  sounds->PlaySFX("epic");
  EXPECT_EQ(favorites->FavoriteKeys(), std::vector<std::string>{"epic"}) << "the next tap is no random one";
  EXPECT_TRUE(shared.empty());
}

TEST_F(ModeRoutingTest, InShareModeAnEffectIsSharedOnceTheInternetCheckPasses) {
  SetModes(false, true);
  internet.online = true;
  sounds->PlaySFX("epic");
  // The check has started but reports only a frame later.
  EXPECT_TRUE(shared.empty());
  t.Frame();
  EXPECT_EQ(shared, std::vector<std::string>{"epic"});
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(record->shareToggle);
}

TEST_F(ModeRoutingTest, OfflineInShareModeAnEffectEndsShareModeAndLaterTapsPlay) {
  SetModes(false, true);
  internet.online = false;
  toasts->TakeShown();
  sounds->PlaySFX("epic");
  t.Frame();
  EXPECT_TRUE(shared.empty());
  // Here the routing ends the mode by itself, which is why it is given the button: it resets the
  // tint and makes the button take no more taps.
  EXPECT_FALSE(record->shareToggle);
  EXPECT_EQ(shareButton->GetComponent<Image>()->color, FavouriteHandler::kModeOffTint);
  EXPECT_FALSE(shareButton->GetComponent<Button>()->interactable);
  EXPECT_EQ(toasts->TakeShown(), std::vector<std::string>{FavouriteHandler::kShareNeedsInternet});
  sounds->PlaySFX("epic");
  EXPECT_EQ(played, std::vector<std::string>{"epic"});
}

TEST_F(ModeRoutingTest, InShareModeATrackIsSharedAtOnceWithoutACheck) {
  SetModes(false, true);
  // Offline on purpose: had the track waited for a check, it would not have been shared.
  internet.online = false;
  sounds->PlayBoardMusic("bass_review");
  EXPECT_EQ(shared, std::vector<std::string>{"bass_review"});
  EXPECT_EQ(internet.checks, 0);
  EXPECT_TRUE(played.empty());
}

TEST_F(ModeRoutingTest, EachTapInShareModeRunsItsOwnCheckAndEachReportsOnce) {
  SetModes(false, true);
  internet.online = true;
  sounds->PlaySFX("epic");
  sounds->PlaySFX("omg");
  SetModes(false, false);  // the user ends the mode before the checks report: they still share
  t.Frame();
  // Both checks report within the first frame; this one would bring out a second report from
  // either.
  t.Frame();
  EXPECT_EQ(shared, (std::vector<std::string>{"epic", "omg"}));
  EXPECT_EQ(internet.checks, 2);
}

}  // namespace
}  // namespace vz
