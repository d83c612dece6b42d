#pragma once

namespace vz {

struct MainSceneBuild;

// The music player's bar at the foot of the musics panel: the now-playing strip with its three
// title copies in a clipped marquee, and the stop, pause/resume and repeat buttons.
void BuildMainSceneMusicPlayer(MainSceneBuild& build);

}  // namespace vz
