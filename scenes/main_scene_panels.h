#pragma once

namespace vz {

struct MainSceneBuild;

// The memes panel (a "coming soon" card for now) with the new-memes bar, and the games panel
// with a card for each of the three games.
void BuildMainSceneMemes(MainSceneBuild& build);
void BuildMainSceneGames(MainSceneBuild& build);

}  // namespace vz
