/*
 * Creates the components that deal with the online services, then the interface that depends on
 * them. LayMainSceneOnline runs first and needs the save data, toast and header managers in the
 * build struct; BuildMainSceneOnline uses the controller it made, together with the header's
 * buttons and the favourites handler. Buttons that need a connection or a sign-in are covered by
 * overlays whose Refs are stored in the controller's fields, so a blocked tap gets a toast instead
 * of the button's action.
 */
#include "scenes/main_scene_online.h"

#include "app/player_prefs_manager.h"
#include "favorites/favourite_handler.h"
#include "menus/header_manager.h"
#include "online/firebase_notification_handler.h"
#include "online/firebase_remote_config.h"
#include "online/online_looks.h"
#include "online/play_games_controller.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_news.h"
#include "scenes/main_scene_side_menu.h"
#include "scenes/main_scene_tutorial.h"
#include "scenes/ui_factory.h"

namespace vz {

// The overlay becomes a child of what it covers, so call this after the covered object's own
// contents are laid, or they would come to lie over it. The toast is a member pointer, which lets
// one listener serve every kind of refusal.
Ref<GameObject> BlockerOverlay(GameObject& covered, const std::string& name, const Ref<PlayGamesController>& controller,
                               void (PlayGamesController::*toast)()) {
  Image& overlay = ui::Picture(covered, name, LayoutBox::Fill(), Color::Clear());
  Button& tap = overlay.gameObject().AddComponent<Button>();
  tap.targetGraphic = &overlay;
  tap.colors.pressedColor = Color::White();  // nothing to see: the button under it shows its look
  tap.onClick.AddListener([controller, toast] {
    if (controller) (controller.get()->*toast)();
  });
  overlay.gameObject().SetActive(false);
  return &overlay.gameObject();
}

void LayMainSceneOnline(Scene& scene, MainSceneBuild& build) {
  auto& controller = scene.CreateObject("playGamesController").AddComponent<PlayGamesController>();
  controller.saveDataManager = build.saveDataManager;
  controller.toastManager = build.toastManager;
  // Later steps read this field: the memes feed takes its remote config through it and the game
  // cards their controller, so it has to be set before they are built.
  build.playGamesController = &controller;
  build.headerManager->playGamesController = &controller;
  scene.CreateObject("firebaseNotificationHandler").AddComponent<FirebaseNotificationHandler>();
  auto& remoteConfig = scene.CreateObject("firebaseRemoteConfig").AddComponent<FirebaseRemoteConfig>();
  remoteConfig.saveDataManager = build.saveDataManager;
  remoteConfig.playGamesController = &controller;
  // The two components point at each other, so both must exist before the links are complete.
  controller.firebaseRemoteConfig = &remoteConfig;
}

void BuildMainSceneOnline(MainSceneBuild& build) {
  BuildMainSceneTutorial(build);
  // Before the news, which hangs its marker and its listener on a button of this menu.
  BuildMainSceneSideMenu(build);
  BuildMainSceneNews(build);

  HeaderManager& header = *build.headerManager;
  PlayGamesController& c = *build.playGamesController;
  Ref<PlayGamesController> controller = &c;
  using C = PlayGamesController;

  // The games need the internet and a signed-in user, the memes the internet. Until the launch
  // check answers, the internet is taken as there and the user as not signed in.
  c.buttonMainMemes = header.memesButton;
  c.buttonMainGames = header.gamesButton;
  c.buttonMainMemesOffInternet = BlockerOverlay(header.memesButton->gameObject(), "buttonMainMemesOffInternet", controller, &C::MemesNoInternet);
  // The games button carries two overlays, one for each reason to refuse; the memes button has
  // one, as it asks for no sign-in.
  c.buttonMainGamesOff = BlockerOverlay(header.gamesButton->gameObject(), "buttonMainGamesOff", controller, &C::GamesNotLogged);
  c.buttonMainGamesOffInternet =
      BlockerOverlay(header.gamesButton->gameObject(), "buttonMainGamesOffInternet", controller, &C::GamesNoInternet);
  OnlineLooks::Offline(c.buttonMainGames);
  // BlockerOverlay returns its overlay hidden, so the one for a missing sign-in is shown here to
  // match the state assumed at launch.
  OnlineLooks::Show(c.buttonMainGamesOff, true);

  // Sharing downloads the sound first.
  if (auto* share = build.favoriteHandler->shareButton ? build.favoriteHandler->shareButton->GetComponent<Button>() : nullptr) {
    // Left out when the favourites handler has no share button, or that object has no Button.
    c.buttonTopShare = share;
    c.buttonTopShareOffInternet = BlockerOverlay(share->gameObject(), "buttonTopShareOffInternet", controller, &C::ShareNoInternet);
  }
}

}  // namespace vz
