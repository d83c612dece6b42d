#pragma once

#include <string>

namespace vz {

class Button;
struct MainSceneBuild;

// The favourites screen's 29 slot buttons, the favourites and share modes on the header's two
// buttons and the back key, and the routing of sound taps by mode.
void BuildMainSceneFavorites(MainSceneBuild& build);
// The star of a sound button, lit while its sound is a favourite; made with the button.
void AddStarIcon(MainSceneBuild& build, Button& button, const std::string& key);

}  // namespace vz
