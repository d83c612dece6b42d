/*
 * Connects the side menu's buttons to an ExternalLinks component created on its own scene object.
 * A table pairs each button field of the games controller with the operation it opens, and one
 * helper adds the listeners.
 */
#include "scenes/main_scene_links.h"

#include "menus/external_links.h"
#include "online/play_games_controller.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "scenes/main_scene_build.h"

namespace vz {

void BuildMainSceneLinks(MainSceneBuild& build) {
  auto& links = build.canvas->scene()->CreateObject("externalLinks").AddComponent<ExternalLinks>();
  links.saveDataManager = build.saveDataManager;
  links.shareManager = build.shareManager;
  Ref<ExternalLinks> target = &links;
  using C = PlayGamesController;
  // Pointers to members let one loop serve every row; a new link needs only its field and its
  // operation here.
  const struct {
    Ref<Button> C::*button;
    void (ExternalLinks::*open)();
  } rows[] = {
      {&C::buttonFacebook, &ExternalLinks::OpenFacebook},   {&C::buttonTwitter, &ExternalLinks::OpenTwitter},
      {&C::buttonInstagram, &ExternalLinks::OpenInstagram}, {&C::buttonPatreon, &ExternalLinks::OpenPatreon},
      {&C::buttonReddit, &ExternalLinks::OpenReddit},       {&C::buttonLatestYoutube, &ExternalLinks::LatestYoutube},
      {&C::buttonRateThisApp, &ExternalLinks::RateThisApp}, {&C::buttonSendMail, &ExternalLinks::SendEmail},
      {&C::buttonInvite, &ExternalLinks::InviteAFriend},
  };
  // A null button is skipped, so a menu without one of these rows still builds.
  auto bind = [target](Button* button, void (ExternalLinks::*open)()) {
    if (button)
      button->onClick.AddListener([target, open] {
        if (target) (target.get()->*open)();
      });
  };
  for (const auto& row : rows) bind((build.playGamesController.get()->*row.button).get(), row.open);
  // This button is found by its object name instead of a controller field, and bind also copes if
  // it has no Button component.
  if (GameObject* googlePlay = build.canvas->FindDescendant("buttonGooglePlay"))
    bind(googlePlay->GetComponent<Button>(), &ExternalLinks::OpenGooglePlay);
}

}  // namespace vz
