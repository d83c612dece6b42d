/*
 * Runs the sound settings component in small scenes, against a simulated audio system and a
 * preferences store in a temporary folder. A change made through the settings is checked at its
 * target, the audio system, the sound manager or the virtual microphone, and again after a restart
 * on the same folder. The restart swaps the store while the engine and the audio system live on,
 * so what is left in them must be reset by hand. The microphone test also needs a private
 * PulseAudio server and is skipped without one.
 */
#include "audio/sound_settings.h"

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/virtual_microphone.h"
#include "platform/engine/scene.h"
#include "platform/storage/preferences_store.h"
#include "tests/platform/audio/private_sound_server.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

struct SettingsScene {
  test::TempDir dir;
  test::TestEngine engine;
  test::Installed<AudioSystem> audio;
  std::unique_ptr<PreferencesStore> store = std::make_unique<PreferencesStore>(dir.path / "preferences.db");
  // The scope is built on *store, so it is declared after it: members are destroyed in reverse
  // order, and the scope ends while the store still exists.
  std::unique_ptr<Service<PreferencesStore>::Scope> storeInstalled =
      std::make_unique<Service<PreferencesStore>::Scope>(*store);
  int scenes = 0;

  SettingsScene() { EXPECT_TRUE(audio->Open({.simulated = true})); }
  // Each call loads a new scene under a new name ("Scene1", then "Scene2") and hands out the
  // components made in it. The manager is linked inside the callback, so the settings have it from
  // the moment the scene is built.
  std::pair<SoundSettings*, SoundManager*> Load() {
    SoundSettings* settings = nullptr;
    SoundManager* sounds = nullptr;
    engine.Load(
        [&](Scene& scene) {
          sounds = &scene.CreateObject("soundManager").AddComponent<SoundManager>();
          settings = &scene.CreateObject("soundSettings").AddComponent<SoundSettings>();
          settings->soundManager = sounds;
        },
        "Scene" + std::to_string(++scenes));
    return {settings, sounds};
  }
  // The app started again on the same data folder.
  void Restart() {
    // The order matters. The scope ends before its store is replaced, and the commit comes before
    // the new store opens the same file, because make_unique runs before the assignment destroys
    // the old store.
    storeInstalled.reset();
    store->Commit();
    store = std::make_unique<PreferencesStore>(dir.path / "preferences.db");
    storeInstalled = std::make_unique<Service<PreferencesStore>::Scope>(*store);
    EXPECT_TRUE(audio->Open({.simulated = true}));
    // Full volume everywhere, so that a lower value seen after the next Load can only come from
    // the stored settings and not from the run before.
    audio->SetMasterVolume(1);
    audio->SetGroupVolume(SoundManager::kEffectsGroup, 1);
    audio->SetGroupVolume(SoundManager::kMusicGroup, 1);
  }
};

TEST(SoundSettings, AStoreWithoutThemPlaysAsAlwaysAndWritesNothing) {
  SettingsScene s;
  auto [settings, sounds] = s.Load();
  EXPECT_EQ(settings->masterVolume(), 100);
  EXPECT_FALSE(settings->muted());
  EXPECT_FALSE(sounds->overlapEffects);
  EXPECT_EQ(s.audio->masterVolume(), 1.0f);
  // Loading alone must leave the store untouched: the defaults are used but not saved.
  EXPECT_FALSE(s.store->HasPendingChanges());
}

TEST(SoundSettings, EachChangeIsAppliedAtOnceAndKeptAcrossRuns) {
  SettingsScene s;
  auto [settings, sounds] = s.Load();
  int changes = 0;
  settings->onChanged.AddListener([&changes] { ++changes; });
  settings->SetMasterVolume(40);
  settings->SetEffectsVolume(130);  // kept within 0 to 100
  settings->SetMusicVolume(25);
  settings->SetOverlapEffects(true);
  settings->ToggleMute();
  // Five calls, five notifications: the effects volume that was cut from 130 to 100 counts once
  // like the others.
  EXPECT_EQ(changes, 5);
  // Muting silences the audio system only. The settings still hold 40, which is what the unmuting
  // after the restart relies on.
  EXPECT_EQ(s.audio->masterVolume(), 0.0f) << "muted";
  EXPECT_EQ(s.audio->groupVolume(SoundManager::kEffectsGroup), 1.0f);
  EXPECT_EQ(s.audio->groupVolume(SoundManager::kMusicGroup), 0.25f);
  EXPECT_TRUE(sounds->overlapEffects);

  s.Restart();
  auto [again, soundsAgain] = s.Load();
  EXPECT_EQ(again->masterVolume(), 40);
  EXPECT_TRUE(again->muted());
  EXPECT_EQ(again->effectsVolume(), 100);
  EXPECT_EQ(again->musicVolume(), 25);
  EXPECT_TRUE(soundsAgain->overlapEffects);
  EXPECT_EQ(s.audio->masterVolume(), 0.0f);
  again->SetMuted(false);
  // 40 of 100 is 0.4, which a float cannot hold exactly, so this compares approximately; 0.25, 0
  // and 1 above are exact.
  EXPECT_FLOAT_EQ(s.audio->masterVolume(), 0.4f) << "unmuted, the volume it had";
  for (const char* key : {"Name1", "Text1", "Font1", "Color1", "Meme0"}) EXPECT_FALSE(s.store->HasKey(key)) << key;
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

TEST(SoundSettings, TheVoiceChatSwitchTurnsTheMicrophoneOnAndOffAndKeepsItsChoices) {
  if (test::PrivateSoundServer::Binary().empty())
    GTEST_SKIP() << "pulseaudio is not installed (tools/install-deps.sh installs it): no sound server";
  test::PrivateSoundServer server({"module-sine-source source_name=desk_mic"});
  ASSERT_TRUE(server.started()) << server.log();
  SettingsScene s;
  // This scene is loaded before a VirtualMicrophone is installed, which is why the state is a
  // reason and not a running state.
  EXPECT_EQ(s.Load().first->virtualMicrophoneState(), "Needs a PulseAudio or PipeWire desktop");
  VirtualMicrophone microphone("VoskoZarn Soundboard", server.address());
  Service<VirtualMicrophone>::Scope installed(microphone);

  auto [settings, sounds] = s.Load();
  settings->SetVirtualMicrophone(true);
  EXPECT_TRUE(microphone.on());
  EXPECT_EQ(settings->virtualMicrophoneState(), "Starting");
  // The choice steps through the server's inputs and then back to none. With desk_mic as the one
  // input expected here, the first step picks it and the step at the end of the test gives "".
  settings->NextMicrophoneInput();
  EXPECT_EQ(microphone.mixedInput(), "desk_mic");
  settings->SetMicrophoneVolume(40);
  settings->SetCallVolume(60);
  // A simulated run has no device whose sound could go into it: after a while it says why.
  for (int i = 0; i < 6 * 60; ++i) s.engine.Frame();
  EXPECT_EQ(settings->virtualMicrophoneState(), "Cannot start: no sound device plays");

  settings->SetVirtualMicrophone(false);
  EXPECT_FALSE(microphone.on());
  // Switched on again before the restart, so that "on" is the choice the store keeps.
  settings->SetVirtualMicrophone(true);
  s.Restart();
  // Turned off on the microphone itself, past the settings, so the stored choice stays on. The
  // object outlives Restart, and without this call the check after Load would pass even if the
  // settings did nothing.
  microphone.TurnOff();  // as the app's end does
  auto [again, soundsAgain] = s.Load();
  EXPECT_TRUE(microphone.on()) << "on again at the next start";
  EXPECT_EQ(microphone.mixedInput(), "desk_mic");
  EXPECT_EQ(again->microphoneVolume(), 40);
  EXPECT_EQ(again->callVolume(), 60);
  again->NextMicrophoneInput();
  EXPECT_EQ(again->microphoneInput(), "") << "after the last input, none";
  EXPECT_EQ(microphone.mixedInput(), "");
}

}  // namespace
}  // namespace vz
