#pragma once

namespace vz {

struct MainSceneBuild;
class SideMenuOpener;

// The news panel over the soundboard, opened by the side menu's news button: a card with the
// news title, picture and body in a scroll view with its bar, closed by its button, its shade or
// the back key; and the new-update marker on the news button.
void BuildMainSceneNews(MainSceneBuild& build);

}  // namespace vz
