#pragma once

namespace vz {

class Scene;
struct MainSceneBuild;

// The soundboard's ad component: made with the other components; wired in the last step, once the
// tutorial, the side menu and the category buttons exist: the tutorial's closing brings the first
// banner, every category opening runs the banner's menu-opening hook, the side menu's button hides
// the banner, and the screen's containers end above the banner while it is shown.
void LayMainSceneAds(Scene& scene, MainSceneBuild& build);
void BuildMainSceneAds(MainSceneBuild& build);

}  // namespace vz
