#pragma once

namespace vz {

struct MainSceneBuild;

// The side menu's links: the creator's pages, the store pages, the mail and the invite, each row
// bound to its ExternalLinks operation. After the side menu is built.
void BuildMainSceneLinks(MainSceneBuild& build);

}  // namespace vz
