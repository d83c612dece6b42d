/*
 * Returns PlayGamesController's own check as a callable, without running it.
 */
#include "scenes/main_scene_connectivity.h"

#include "online/play_games_controller.h"

namespace vz {

InternetCheck MainSceneInternetCheck() { return PlayGamesController::checkInternetConnection; }

}  // namespace vz
