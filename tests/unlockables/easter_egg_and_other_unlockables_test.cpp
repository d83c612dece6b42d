/*
 * Checks how the soundboard's hidden sounds are unlocked: a value in the saved record turns into a
 * visible button and a hidden locked twin. Some values are looked at in each frame, others just at
 * the scene's start, and the tests tell these apart by stepping single frames or calling Restart.
 * Restart builds a new scene on the same data folder, so what the record has saved carries over
 * while the component begins afresh. The recorded games requests and the toasts span all scenes of
 * a test.
 */
#include "unlockables/easter_egg_and_other_unlockables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "menus/toasts/show_toast.h"
#include "online/gpgs_ids.h"
#include "platform/storage/paths.h"
#include "platform/system/toast_service.h"
#include "tests/online/recording_games_service.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

using U = EasterEggAndOtherUnlockables;

// Every button pair of the component, by its field names.
struct Pair {
  // Also the name given to the scene object, and the key by which Shown finds the pair.
  const char* sound;
  // Pointers to members, so one loop can set or read a pair of fields on whichever component is
  // current.
  Ref<GameObject> U::*soundField;
  Ref<GameObject> U::*lockedField;
};
// Unlocked returns names in the order of this table. A pair left out here would be neither laid
// out by Start nor covered by the checks that loop over it.
const Pair kPairs[] = {
    {"voskozarn", &U::voskozarn, &U::locked1},
    {"tropicalBass", &U::tropicalBass, &U::locked2},
    {"epic_low", &U::epic_low, &U::locked3},
    {"cancan2", &U::cancan2, &U::cancan2Locked},
    {"forbidden2", &U::forbidden2, &U::forbidden2Locked},
    {"rememberToHaveFun", &U::rememberToHaveFun, &U::rememberToHaveFunLocked},
    {"megalovania", &U::megalovania, &U::megalovaniaLocked},
    {"nani", &U::nani, &U::naniLocked},
    {"megalovaniaKazoo", &U::megalovaniaKazoo, &U::megalovaniaKazooLocked},
    {"wtf", &U::wtf, &U::wtfLocked},
    {"beatIt", &U::beatIt, &U::beatItLocked},
    {"simps", &U::simps, &U::simpsLocked},
    {"theBassGuy", &U::theBassGuy, &U::theBassGuyLocked},
    {"holySlapButton", &U::holySlapButton, &U::holySlapButtonLocked},
    {"whatBurp", &U::whatBurp, &U::whatBurpLocked},
    {"improvise", &U::improvise, &U::improviseLocked},
    {"notEpicWhisper", &U::notEpicWhisper, &U::notEpicWhisperLocked},
    {"stronzo69", &U::stronzo69, &U::stronzo69Locked},
    {"cervello", &U::cervello, &U::cervelloLocked},
    {"quorvel", &U::quorvel, &U::quorvelLocked},
    {"dontDoItPlease", &U::dontDoItPlease, &U::dontDoItPleaseLocked},
};

// A scene with the record, the toasts and the component with all its pairs laid out locked, as
// the soundboard starts them. A restart is a new scene on the same save file.
struct UnlockablesTest : ::testing::Test {
  test::TempDir dir;
  test::Installed<ToastService> toasts;
  test::RecordingGamesService games;
  // The calendar starts on 14 March, which the expected day texts and the day counts build on.
  test::TestEngine t{DateTime{2026, 3, 14, 12, 0, 0}};
  PlayerPrefsManager* record = nullptr;
  U* unlockables = nullptr;
  // Runs on the record before the component starts, as another feature's earlier run would leave it.
  std::function<void(PlayerPrefsManager&)> beforeStart;

  void SetUp() override {
    Paths::SetDataDir(dir.path);
    Start();
  }

  void Start() {
    // Replaces the active scene; record and unlockables then point at the new components, so a
    // pointer copied before a restart must not be used after it.
    t.Load([this](Scene& s) {
      record = &s.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      auto& o = s.CreateObject("unlockables");
      unlockables = &o.AddComponent<U>();
      unlockables->saveDataManager = record;
      unlockables->toastManager = &o.AddComponent<ShowToast>();
      for (const Pair& pair : kPairs) {
        GameObject& sound = s.CreateObject(pair.sound);
        // The sound starts hidden and its locked twin stays active, as objects are created active.
        sound.SetActive(false);
        unlockables->*pair.soundField = &sound;
        unlockables->*pair.lockedField = &s.CreateObject(std::string(pair.sound) + "Locked");
      }
      unlockables->easterEggHidden = &s.CreateObject("easterEggHidden");
      unlockables->present = &s.CreateObject("present");
      for (const char* key : {"thanks_slapper", "welcome_new_slapper", "friendship_groove"})
        unlockables->referalUnlocks.emplace_back(&s.CreateObject(key));
    });
    if (beforeStart) beforeStart(*record);
    t.Frame();  // Start
  }
  // The app closed and opened again: the record is written at the end of the frame's Update.
  void Restart() {
    // Without this frame, values a test has just put into the record would not be on disk when the
    // new scene reads them.
    t.Frame();
    Start();
  }

  bool Shown(const char* sound) const {
    for (const Pair& pair : kPairs)
      if (std::string(pair.sound) == sound)
        return (unlockables->*pair.soundField)->activeSelf() && !(unlockables->*pair.lockedField)->activeSelf();
    // A name that is not in the table fails the test; returning false alone would read as locked
    // and let a typing error pass.
    ADD_FAILURE() << sound;
    return false;
  }
  // Looks at the sound half alone, so it also notices a sound that appears while its lock stays.
  std::vector<std::string> Unlocked() const {
    std::vector<std::string> shown;
    for (const Pair& pair : kPairs)
      if ((unlockables->*pair.soundField)->activeSelf()) shown.push_back(pair.sound);
    return shown;
  }
  // Counts from the start of the test, across restarts; the expected numbers are totals, not what
  // the last step added.
  int Requests(const std::string& kind, const std::string& id) const {
    return static_cast<int>(std::count_if(games.requests.begin(), games.requests.end(),
                                          [&](const auto& r) { return r.kind == kind && r.id == id; }));
  }
};

TEST_F(UnlockablesTest, EveryPairStartsLockedOnAFreshRecord) {
  EXPECT_TRUE(Unlocked().empty());
  for (const Pair& pair : kPairs) EXPECT_TRUE((unlockables->*pair.lockedField)->activeSelf()) << pair.sound;
  EXPECT_TRUE(unlockables->easterEggHidden->activeSelf());
  EXPECT_TRUE(unlockables->present->activeSelf());
  for (const auto& sound : unlockables->referalUnlocks) EXPECT_FALSE(sound->activeSelf());
}

// What another feature writes into the record while the soundboard is open shows its sound on the
// next frame; values beside the rule keep it locked.
TEST_F(UnlockablesTest, AFlagSetWhileTheSceneIsOpenShowsItsSoundOnTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void(PlayerPrefsManager&)> set;
    const char* sound;  // nullptr: nothing unlocks
  };
  // Cases come in pairs around a limit where there is one. canCan unlocks at 1 and not at 2, so
  // the value must match and not merely differ from zero, while unlockedWhisper stays locked at 4
  // and unlocks at 5.
  const Case cases[] = {
      {"meme creator found", [](auto& r) { r.secretMemeVosko = 1; }, "epic_low"},
      {"meme creator value 2", [](auto& r) { r.secretMemeVosko = 2; }, nullptr},
      {"Cancan flag", [](auto& r) { r.canCan = 1; }, "cancan2"},
      {"Cancan flag 2 is no flag", [](auto& r) { r.canCan = 2; }, nullptr},
      {"puzzle in 45", [](auto& r) { r.unlockedRememberToHaveFun = true; }, "rememberToHaveFun"},
      {"puzzle in 35", [](auto& r) { r.unlockedMegalovania = true; }, "megalovania"},
      {"five puzzles", [](auto& r) { r.unlockedBassGuy = true; }, "theBassGuy"},
      {"holy slap", [](auto& r) { r.holySlapUsed = true; }, "holySlapButton"},
      {"news seen", [](auto& r) { r.newsSeenOnce = true; }, "whatBurp"},
      {"repeat tried", [](auto& r) { r.beatIt = true; }, "beatIt"},
      {"ten days", [](auto& r) { r.tenDaysPlayed = true; }, "forbidden2"},
      {"quiz 500", [](auto& r) { r.unlockedImprovise = true; }, "improvise"},
      {"quiz 800", [](auto& r) { r.unlockWhatsUpStronzo = true; }, "stronzo69"},
      {"four quizzes", [](auto& r) { r.unlockedWhisper = 4; }, nullptr},
      {"five quizzes", [](auto& r) { r.unlockedWhisper = 5; }, "notEpicWhisper"},
      {"video 0", [](auto& r) { r.nani = 1; }, "nani"},
      {"video 1", [](auto& r) { r.megalovaniaKazoo = 1; }, "megalovaniaKazoo"},
      {"video 2", [](auto& r) { r.wtf = 1; }, "wtf"},
      {"video 3", [](auto& r) { r.simps = 1; }, "simps"},
      {"video 4", [](auto& r) { r.cervello = 1; }, "cervello"},
      {"video 5", [](auto& r) { r.quorvel = 1; }, "quorvel"},
      {"video 6", [](auto& r) { r.dontDoItPlease = 1; }, "dontDoItPlease"},
      {"video value 2", [](auto& r) { r.nani = r.wtf = r.quorvel = 2; }, nullptr},
      {"nine score posts", [](auto& r) { r.timesScoreWasSent = 9; }, nullptr},
      {"ten score posts: only at the next start", [](auto& r) { r.timesScoreWasSent = 10; }, nullptr},
      {"easter egg: only by its trigger or at start", [](auto& r) { r.easterEgg = 1; }, nullptr},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A data folder of its own: a fresh record each time.
    Paths::SetDataDir(dir.path / std::to_string(++run));
    // The numbered folder is new, so it has to be created before the record can be saved in it.
    Paths::EnsureExist();
    Start();
    // Set after the start has run, so a sound that appears has been found by the check made in
    // each frame.
    c.set(*record);
    t.Frame();
    // Compares the whole list, so a flag that also opened a second sound would fail.
    if (c.sound)
      EXPECT_EQ(Unlocked(), std::vector<std::string>{c.sound});
    else
      EXPECT_TRUE(Unlocked().empty());
  }
}

TEST_F(UnlockablesTest, TheScoreCountAndTheEasterEggAreCheckedAtTheSceneStart) {
  // Both values would unlock their sounds at a start, but this scene has already started.
  record->timesScoreWasSent = 10;
  record->easterEgg = 1;
  // Sixty frames, enough to show that no later frame picks the two values up.
  t.Run(1);
  EXPECT_TRUE(Unlocked().empty());
  Restart();
  EXPECT_TRUE(Shown("tropicalBass"));
  EXPECT_TRUE(Shown("voskozarn"));
  EXPECT_FALSE(unlockables->easterEggHidden->activeSelf());
  // The first start had neither value, so this one request comes from the restart.
  EXPECT_EQ(Requests("unlock", GPGSIds::achievement_tropical_bass), 1);
  EXPECT_EQ(Requests("unlock", GPGSIds::achievement_its_a_secret), 1);
  Restart();
  EXPECT_EQ(Requests("unlock", GPGSIds::achievement_tropical_bass), 2) << "again at every start";
  EXPECT_EQ(Requests("unlock", GPGSIds::achievement_its_a_secret), 2);
}

TEST_F(UnlockablesTest, DaysAreCountedOncePerCalendarDayWithoutTheYear) {
  // A fresh record has no last day, so the first frame counts 14 March as day 1.
  EXPECT_EQ(record->totalDaysPlayed, 1) << "the first launch counts";
  EXPECT_EQ(*record->lastDay, "03/14");
  EXPECT_EQ(Requests("increment", GPGSIds::achievement_long_time_slapper), 1);

  Restart();
  EXPECT_EQ(record->totalDaysPlayed, 1) << "a second launch on the same day";
  // The last second of the same day; the text is still 03/14, so nothing is counted.
  t.engine().SetLocalDate({2026, 3, 14, 23, 59, 59});
  t.Frame();
  EXPECT_EQ(record->totalDaysPlayed, 1);
  // Two seconds later the text reads 03/15, and the change of text is what counts, not the hours
  // passed.
  t.engine().SetLocalDate({2026, 3, 15, 0, 0, 1});
  t.Frame();
  EXPECT_EQ(record->totalDaysPlayed, 2) << "past midnight in an open app";
  EXPECT_EQ(*record->lastDay, "03/15");

  // A full year on, the text is again 03/15 and equals the stored one, so the day is not counted.
  t.engine().SetLocalDate({2027, 3, 15, 9, 0, 0});
  Restart();
  EXPECT_EQ(record->totalDaysPlayed, 2) << "the same day a year later";
  // One request for each counted day, 14 and 15 March; the restarts added none.
  EXPECT_EQ(Requests("increment", GPGSIds::achievement_long_time_slapper), 2);
}

TEST_F(UnlockablesTest, TheTenthDayUnlocksTheForbiddenLickInTheSameFrame) {
  // Eight more days, the 15th to the 22nd, on top of the first launch: 1 + 8 = 9, one short of the
  // limit.
  for (int day = 15; day <= 22; ++day) {
    t.engine().SetLocalDate({2026, 3, day, 12, 0, 0});
    t.Frame();
  }
  EXPECT_EQ(record->totalDaysPlayed, 9);
  EXPECT_FALSE(record->tenDaysPlayed);
  EXPECT_FALSE(Shown("forbidden2"));
  t.engine().SetLocalDate({2026, 3, 23, 12, 0, 0});
  // A single frame has to count the day, raise the flag and show the sound, so the count must come
  // before the check of the flag.
  t.Frame();
  EXPECT_EQ(record->totalDaysPlayed, 10);
  EXPECT_TRUE(record->tenDaysPlayed);
  EXPECT_TRUE(Shown("forbidden2"));
}

TEST_F(UnlockablesTest, TheHundredthSoundPlayedUnlocksCancanOnTheNextFrame) {
  // 99 calls without a frame between them: the counter moves with the calls and not with the
  // frames.
  for (int i = 0; i < 99; ++i) unlockables->IncrementSoundCounter();
  t.Frame();
  EXPECT_EQ(record->soundCounter, 99);
  EXPECT_EQ(record->canCan, 0);
  EXPECT_FALSE(Shown("cancan2"));
  unlockables->IncrementSoundCounter();
  // The hundredth call writes the flag to the record straight away; the button waits for the next
  // check.
  EXPECT_EQ(record->canCan, 1);
  EXPECT_FALSE(Shown("cancan2")) << "the check runs in the next frame";
  t.Frame();
  EXPECT_TRUE(Shown("cancan2"));
  // Each call sends one increment, and going over the limit sends nothing extra of this kind.
  EXPECT_EQ(Requests("increment", GPGSIds::achievement_true_slapper), 100);
  Restart();
  EXPECT_EQ(record->soundCounter, 100);
  EXPECT_TRUE(Shown("cancan2"));
}

TEST_F(UnlockablesTest, EachLockedTwinExplainsItsUnlockInAToast) {
  // No frame runs before the calls below, so the 12 in the toast is read straight from the record.
  // It is shown as 12/10, without being held at the limit.
  record->totalDaysPlayed = 12;
  struct Case {
    const char* key;
    std::vector<std::string> toasts;
  };
  // The keys are names of their own, not the field names, and their case matters: "vosko" has its
  // own text, while "Vosko" falls through to the general one.
  const Case cases[] = {
      {"vosko", {"Find the secret \"Vosko\" button on the main menu to unlock this sound."}},
      {"epic", {"Find the secret \"Vosko\" button on the memes menu to unlock this sound."}},
      {"tropical",
       {"Submit your game score or restart on the Evade The Picks game 10 times to unlock this sound."}},
      {"cancan", {"Play any sound 100 times to unlock this one"}},
      {"forbidden", {"Open the app on 10 diferente days to unlock this sound", "Days played: 12/10"}},
      {"fun", {"Get a score on the Match The Pair game of 45 or lower to unlock this sound"}},
      {"megalovania", {"Get a score on the Match The Pair game of 35 or lower to unlock this sound"}},
      {"guy", {"Complete the Match The Pair game 5 times to unlock this sound"}},
      {"holy", {"Use the Holy Slap once on the Evade The Picks game to unlock this sound"}},
      {"burp", {"Open the News & Patch Notes once"}},
      {"beat", {"Try the repeat function for the music player"}},
      {"improvise", {"Get a score of at least 500 points on Quiz Zarn game to unlock this sound"}},
      {"not_epic_whisper", {"Play the Quiz Zarn game at least 5 times to unlock this sound"}},
      {"stronzo69", {"Get a score of at least 800 points on Quiz Zarn game to unlock this sound"}},
      {"pipi", {"See all memes currently available to unlock this sound."}},
      {"Vosko", {"Check the Achievement list to learn how to unlock this sound."}},
      {"", {"Check the Achievement list to learn how to unlock this sound."}},
  };
  // Takes away the toasts of the start, so the first case is compared with its own alone.
  toasts->TakeShown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    unlockables->LockedSound(c.key);
    EXPECT_EQ(toasts->TakeShown(), c.toasts);
  }
}

TEST_F(UnlockablesTest, TheEasterEggUnlocksOnceAndASecondTapHidesItUntilTheNextStart) {
  // Emptied first, so the two messages below are exactly what the unlock says.
  toasts->TakeShown();
  unlockables->UnlockEasterEgg();
  EXPECT_TRUE(Shown("voskozarn"));
  EXPECT_FALSE(unlockables->easterEggHidden->activeSelf());
  EXPECT_EQ(record->easterEgg, 1);
  EXPECT_EQ(toasts->TakeShown(),
            (std::vector<std::string>{"Easter Egg unlocked! Epico!", "Find it now on \"Catchphrases\"."}));
  EXPECT_EQ(Requests("unlock", GPGSIds::achievement_its_a_secret), 1);

  t.Frame();
  // The same call works as a switch: with the egg already triggered it hides the sound and brings
  // the trigger object back.
  unlockables->UnlockEasterEgg();
  EXPECT_FALSE(unlockables->voskozarn->activeSelf());
  EXPECT_TRUE(unlockables->locked1->activeSelf());
  EXPECT_TRUE(unlockables->easterEggHidden->activeSelf());
  EXPECT_TRUE(toasts->TakeShown().empty());
  // The total is unchanged, so hiding sends no request.
  EXPECT_EQ(Requests("unlock", GPGSIds::achievement_its_a_secret), 1);
  t.Run(1);
  EXPECT_FALSE(unlockables->voskozarn->activeSelf()) << "no per-frame check brings it back";
  // Hiding does not touch the record, which is why the next start shows the sound again.
  EXPECT_EQ(record->easterEgg, 1);

  Restart();
  EXPECT_TRUE(Shown("voskozarn"));
}

TEST_F(UnlockablesTest, AStoredEasterEggOfNeitherOneNorZeroLeavesTheFlagAsItIs) {
  // Sets the component's flag to true, so that the next step can show whether it is left alone or
  // overwritten.
  unlockables->UnlockEasterEgg();
  // 7 matches neither value the frame check knows, so the flag keeps the true it had.
  record->easterEgg = 7;
  t.Frame();
  EXPECT_TRUE(unlockables->easterEggTriggered);
  // Zero is a value the check does act on: it clears the flag.
  record->easterEgg = 0;
  t.Frame();
  EXPECT_FALSE(unlockables->easterEggTriggered);
}

TEST_F(UnlockablesTest, TheInviteRewardShowsItsSoundsInPlaceOfThePresentAndIsRecorded) {
  // Raises the flag by hand as an invite would; the call below then swaps the objects and writes
  // the record.
  unlockables->referalUnlocked = true;
  unlockables->CheckReferalState();
  EXPECT_TRUE(record->referal);
  EXPECT_FALSE(unlockables->present->activeSelf());
  for (const auto& sound : unlockables->referalUnlocks) EXPECT_TRUE(sound->activeSelf()) << sound->name;
  // The new component starts with its own flag unset, so the sounds can come back only from the
  // saved record.
  Restart();
  EXPECT_FALSE(unlockables->present->activeSelf());
  for (const auto& sound : unlockables->referalUnlocks) EXPECT_TRUE(sound->activeSelf());
}

TEST_F(UnlockablesTest, SavingWritesExactlySixFields) {
  // Unlike the component's nani_state of 1 set below, so a save that also wrote this field would
  // turn the 5 into 1.
  record->nani = 5;
  record->tenDaysPlayed = false;
  unlockables->easterEggTriggered = true;
  // A true flag becomes the number 1 in the record, the value at which canCan unlocks.
  unlockables->cancanUnlocked = true;
  unlockables->soundCounter = 42;
  unlockables->totalDaysPlayed = 3;
  unlockables->lastDayPlayed = "01/02";
  unlockables->referalUnlocked = true;
  unlockables->nani_state = 1;
  // Called with no frame in between, since a frame's own checks could load the record's values
  // over the ones set here.
  unlockables->SaveUnlockablesStatus();
  EXPECT_EQ(record->easterEgg, 1);
  EXPECT_EQ(record->canCan, 1);
  EXPECT_EQ(record->soundCounter, 42);
  EXPECT_EQ(record->totalDaysPlayed, 3);
  EXPECT_EQ(*record->lastDay, "01/02");
  EXPECT_TRUE(record->referal);
  EXPECT_EQ(record->nani, 5) << "read-only fields are never written";
}

// Needs no scene or record, as DayText works from its two numbers alone.
TEST(UnlockablesDay, IsTwoDigitMonthSlashTwoDigitDay) {
  // The month comes first and both parts are padded with a zero: 3 and 4 give 03/04. The fixed
  // width matters because days are compared as text.
  EXPECT_EQ(U::DayText(3, 4), "03/04");
  EXPECT_EQ(U::DayText(12, 31), "12/31");
}

}  // namespace
}  // namespace vz
