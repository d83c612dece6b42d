#pragma once

namespace vz {

struct MainSceneBuild;

// The side menu that slides in from the left: sign-in (the login button and the auto-login
// toggle), achievements, news, the creator's pages, rating, mail and the invite, each wired to
// the connectivity component with its blocker overlays; its header button and its shade.
void BuildMainSceneSideMenu(MainSceneBuild& build);

}  // namespace vz
