#pragma once

namespace vz {

struct MainSceneBuild;

// The header bar: the back button (also the back key's), the menu title, and the favourites-mode
// and share-mode buttons at the right.
void BuildMainSceneHeader(MainSceneBuild& build);

}  // namespace vz
