#include "scenes/main_scene_ads.h"

#include "ads/admob_handler.h"
#include "menus/header_manager.h"
#include "online/play_games_controller.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/side_menu.h"
#include "scenes/banner_room.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"

namespace vz {

void LayMainSceneAds(Scene& scene, MainSceneBuild& build) {
  auto& ads = scene.CreateObject("admobHandler").AddComponent<AdmobHandler>();
  ads.saveDataManager = build.saveDataManager;
  ads.loadingManager = build.playGamesController;
  build.admobHandler = &ads;
}

namespace {

// The containers whose bottom edge lies on the canvas's: the main menu, the category panels and
// the memes' bar, which sits at the bottom and moves up whole.
void MakeRoomForTheBanner(MainSceneBuild& build) {
  auto& room = build.canvas->AddComponent<BannerRoom>();
  room.ads = build.admobHandler;
  HeaderManager& header = *build.headerManager;
  room.containers.push_back(header.mainMenu);
  for (const MainSceneCategory& category : MainSceneCategories()) room.containers.push_back(header.*category.panelField);
  room.containers.push_back(build.memesMiniContainer);
}

}  // namespace

void BuildMainSceneAds(MainSceneBuild& build) {
  Ref<AdmobHandler> ads = build.admobHandler;
  MakeRoomForTheBanner(build);
  if (SideMenu* tutorial = build.playGamesController->tutorialMenu.get()) {
    ads->tutorial = tutorial;
    tutorial->onStateChanged.AddListener([ads] {
      if (ads) ads->ClosingTutorial();
    });
  }
  for (const MainSceneCategory& category : MainSceneCategories())
    if (Button* button = (build.headerManager.get()->*category.buttonField).get())
      button->onClick.AddListener([ads] {
        if (ads) ads->BannerOnMenuOpening();
      });
  // The side menu takes the screen: the banner steps aside for the rest of the visit.
  if (GameObject* menu = build.headerObject->FindChild("sideMenuButton"))
    if (Button* button = menu->GetComponent<Button>())
      button->onClick.AddListener([ads] {
        if (ads) ads->HideBanner();
      });
}

}  // namespace vz
