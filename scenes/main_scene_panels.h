#pragma once

namespace vz {

struct MainSceneBuild;

// The memes panel (the meme on its card, the new-meme mark, the next button, the feed) with the
// new-memes bar showing the unseen count, and the games panel with a card for each game.
void BuildMainSceneMemes(MainSceneBuild& build);
void BuildMainSceneGames(MainSceneBuild& build);

}  // namespace vz
