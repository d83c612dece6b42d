#pragma once

namespace vz {

struct MainSceneBuild;

// The main menu: the eight category cards in two columns and the random-sound button below them,
// all inside the container that moves away while a category is open.
void BuildMainSceneMenu(MainSceneBuild& build);

}  // namespace vz
