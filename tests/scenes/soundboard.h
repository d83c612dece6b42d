#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/player_prefs_manager.h"
#include "content/content.h"
#include "menus/header_manager.h"
#include "audio/sound_manager.h"
#include "platform/ads/mobile_ads.h"
#include "platform/audio/audio_system.h"
#include "platform/net/web_frame_pump.h"
#include "platform/services/backend_games_service.h"
#include "platform/services/backend_remote_config.h"
#include "platform/services/service_addresses.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/toast_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"
#include "scenes/main_scene.h"
#include "tests/platform/services/local_backend.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz::test {

// The real soundboard scene on the manual clock, with the UI and the simulated audio backend,
// online through the makers' backend on 127.0.0.1, its house ads included.
class Soundboard {
 public:
  explicit Soundboard(DateTime date = DateTime{2026, 3, 14, 12, 0, 0})
      : t(date), ui(t.engine()), events(ui->events), store(dir.path / "preferences.db") {
    Paths::SetDataDir(dir.path / "data");
    Paths::SetCacheDir(dir.path / "cache");
    Paths::EnsureExist();
    EXPECT_TRUE(audio->Open({.simulated = true}));
    SceneManager::AddToBuild("MainScene", BuildMainScene);
    PumpWebClientEachFrame(t.engine(), backend.web);
    games->routines().StepEachFrame(t.engine());
    remoteConfig->routines().StepEachFrame(t.engine());
    ads->routines().StepEachFrame(t.engine());
  }

  // Loads the scene at once, by default as a returning user (tutorial done, signed in
  // automatically), and runs the frames in which its components start, the launch check answers
  // and the sign-in succeeds.
  void Load(bool tutorialDone = true, bool autoLogin = true) {
    SceneManager::LoadScene("MainScene");
    t.Frame();
    PlayerPrefsManager& record = Get<PlayerPrefsManager>("saveDataManager");
    record.tutorialDone = tutorialDone;
    record.autoLogin = autoLogin;
    t.Frame();
    t.Frame();
    t.Frame();
  }

  Scene& scene() { return *SceneManager::GetActiveScene(); }
  GameObject& Find(const std::string& path) {
    GameObject* object = scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* component = Find(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }
  HeaderManager& header() { return Get<HeaderManager>("headerManager"); }
  SoundManager& sounds() { return Get<SoundManager>("soundManager"); }

  // A finger's tap at the object's centre, through the event system, and the frame it lands in.
  void Tap(const GameObject& object) {
    EventSystem::QueueTap(t.engine().input(), object);
    t.Frame();
  }

  TempDir dir;
  TestEngine t;
  Installed<UiSystem> ui;
  EventSystem& events;
  Installed<PreferencesStore> store;
  Installed<AudioSystem> audio;
  Installed<Content> content{Content::Load(Paths::AssetsDir())};
  Installed<ToastService> toasts;
  LocalBackend backend;
  Installed<ServiceAddresses> addresses{ServiceAddresses::FromSettings(backend.base)};
  Installed<GamesService, BackendGamesService> games{backend.base, dir.path / "games-identity.json"};
  Installed<RemoteConfigClient, BackendRemoteConfig> remoteConfig{addresses->remoteConfig, dir.path / "remote-config.json"};
  Installed<MobileAds> ads{backend.base, dir.path / "cache"};
};

}  // namespace vz::test
