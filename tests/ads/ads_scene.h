#pragma once

#include <string>

#include "ads/admob_handler.h"
#include "app/player_prefs_manager.h"
#include "online/play_games_controller.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/services/service_addresses.h"
#include "platform/storage/paths.h"
#include "platform/system/toast_service.h"
#include "platform/ui/side_menu.h"
#include "tests/online/recording_games_service.h"
#include "tests/platform/ads/ads_fixture.h"

namespace vz::test {

// The soundboard's ad component in a small scene: the record, the connectivity component (its
// probe is the backend's), the tutorial side menu, wired as the layout wires them.
class AdsScene : public AdsFixture {
 protected:
  AdsScene() {
    Paths::SetDataDir(data.path);
    addresses->probe = backend.base + "/probe";
    addresses->probeTimeoutSeconds = 1;
  }

  // Loads "MainScene"; the record starts with the tutorial done or not.
  void Start(bool tutorialDone) {
    t.Load(
        [this, tutorialDone](Scene& scene) {
          GameObject& canvas = scene.CreateObject("canvas");
          canvas.AddComponent<Canvas>();
          record = &scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
          record->tutorialDone = tutorialDone;
          controller = &scene.CreateObject("playGamesController").AddComponent<PlayGamesController>();
          controller->saveDataManager = record;
          GameObject& menu = canvas.AddChild("tutorialMenu");
          menu.layout = LayoutBox::Rect(0, 1400, 1080, 500);
          tutorial = &menu.AddComponent<SideMenu>();
          tutorial->side = SideMenu::Side::Bottom;
          tutorial->startOpen = !tutorialDone;
          handler = &scene.CreateObject("admobHandler").AddComponent<AdmobHandler>();
          handler->saveDataManager = record;
          handler->loadingManager = controller;
          handler->tutorial = tutorial;
          tutorial->onStateChanged.AddListener([h = handler] {
            if (h) h->ClosingTutorial();
          });
        },
        "MainScene");
    Frames(3);  // Start, and the launch check's answer
  }

  // Whether a menu opening ran the connectivity check: with the network off, a check that runs
  // takes the record offline.
  bool MenuOpeningChecks() {
    backend.web.SetNetworkEnabled(false);
    record->isOnline = 1;
    handler->BannerOnMenuOpening();
    Frames(2);
    const bool checked = record->isOnline == 0;
    backend.web.SetNetworkEnabled(true);
    return checked;
  }

  void CloseTutorial() {
    tutorial->Close();
    t.Run(1);
  }

  // Plays the shown video to its end, or closes it after `seconds`.
  void Watch(double seconds = 13) {
    t.Run(seconds);
    if (GameObject* close = Find("rewardedVideoAd/closeButton")) Tap(*close);
    Frames(3);  // the next video's load
  }

  TempDir data;
  Installed<ServiceAddresses> addresses;
  Installed<ToastService> toasts;
  RecordingGamesService games;
  Ref<PlayerPrefsManager> record;
  Ref<PlayGamesController> controller;
  Ref<SideMenu> tutorial;
  Ref<AdmobHandler> handler;
};

}  // namespace vz::test
