#pragma once

namespace vz {

struct MainSceneBuild;
struct MainSceneCategory;

// A list panel: a clipped vertical scroll view whose content is a grid of the category's sound
// buttons, three a row, in catalog order. Each button is named by its sound key.
void BuildMainSceneList(MainSceneBuild& build, const MainSceneCategory& category);

}  // namespace vz
