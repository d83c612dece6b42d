#pragma once

namespace vz {

struct MainSceneBuild;

// The soundboard's sharing component, which the share mode and the invite reach.
void LayMainSceneSharing(MainSceneBuild& build);

}  // namespace vz
