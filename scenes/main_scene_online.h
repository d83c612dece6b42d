#pragma once

#include <string>

#include "platform/engine/game_object.h"

namespace vz {

class PlayGamesController;
class Scene;
struct MainSceneBuild;

// The soundboard's online parts. The first, with the other components: the connectivity and
// sign-in component and the push messages' handler. The last step: the side menu and its header
// button, the first-run tutorial, and the blocker overlays of every online-dependent button, all
// wired to the connectivity component.
void LayMainSceneOnline(Scene& scene, MainSceneBuild& build);
void BuildMainSceneOnline(MainSceneBuild& build);

// A clear overlay over the whole of `covered` (a button, or a row with its switch), hidden until
// the connectivity component shows it: while shown it takes the taps and answers them with its
// toast operation.
Ref<GameObject> BlockerOverlay(GameObject& covered, const std::string& name, const Ref<PlayGamesController>& controller,
                               void (PlayGamesController::*toast)());

}  // namespace vz
