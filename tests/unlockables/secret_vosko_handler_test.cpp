/*
 * Drives one SecretVoskoHandler through its whole life in a small scene: start, tap, end of the
 * exit animation. The scene sets up the opposite of each expected result, so the checks after Hide
 * show what the tap changed. Sounds are caught by a route on the sound manager and achievement
 * requests by the recording service, and both are then compared with the expected entries.
 */
#include "unlockables/secret_vosko_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "online/gpgs_ids.h"
#include "platform/storage/paths.h"
#include "platform/ui/animator.h"
#include "platform/ui/ui_system.h"
#include "tests/online/recording_games_service.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(SecretVoskoHandler, ATapUnlocksEpicLowPlaysItAndTheExitAnimationHidesTheButton) {
  test::TempDir dir;
  Paths::SetDataDir(dir.path);
  test::RecordingGamesService games;
  test::TestEngine t;
  test::Installed<UiSystem> ui(t.engine());
  SecretVoskoHandler* handler = nullptr;
  PlayerPrefsManager* record = nullptr;
  std::vector<std::string> played;
  t.Load([&](Scene& s) {
    record = &s.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
    auto& sounds = s.CreateObject("soundManager").AddComponent<SoundManager>();
    // The route notes the key of each sound it is handed, which lets the test compare the exact
    // list of sounds played.
    sounds.routes.push_back([&played](const std::string& key, bool) {
      played.push_back(key);
      return true;
    });
    GameObject& button = s.CreateObject("secretVosko");
    auto& animator = button.AddComponent<Animator>();
    animator.SetTrigger(SecretVoskoHandler::kExitTrigger);  // left over: the start resets it
    handler = &button.AddComponent<SecretVoskoHandler>();
    handler->locked = &s.CreateObject("epicLowLocked");
    GameObject& epicLow = s.CreateObject("epic_low");
    epicLow.SetActive(false);
    handler->epic_low = &epicLow;
    GameObject& balloon = s.CreateObject("speechBalloon");
    balloon.SetActive(false);
    handler->speechBalloon = &balloon;
    handler->soundManager = &sounds;
    handler->saveDataManager = record;
  });
  // Start has to run before Hide, because it fills myAnimator; without it the tap would skip the
  // exit trigger.
  t.Frame();
  ASSERT_TRUE(handler->myAnimator);
  EXPECT_FALSE(handler->myAnimator->IsTriggerSet(SecretVoskoHandler::kExitTrigger));

  handler->Hide();
  EXPECT_TRUE(handler->speechBalloon->activeSelf());
  EXPECT_EQ(record->secretMemeVosko, 1);
  EXPECT_FALSE(handler->locked->activeSelf());
  EXPECT_TRUE(handler->epic_low->activeSelf());
  EXPECT_EQ(played, std::vector<std::string>{"epic_low"});
  // Asserted rather than expected, since the next line indexes the first request.
  ASSERT_EQ(games.requests.size(), 1u);
  EXPECT_EQ(games.requests[0].id, GPGSIds::achievement_among_the_memes);
  EXPECT_TRUE(handler->myAnimator->IsTriggerSet(SecretVoskoHandler::kExitTrigger));

  // Called by hand in place of the animation's end, the last step of the sequence.
  handler->DisableAfterHiding();
  EXPECT_FALSE(handler->gameObject().activeSelf());
  EXPECT_FALSE(handler->speechBalloon->activeSelf());
}

}  // namespace
}  // namespace vz
