#pragma once

namespace vz {

struct MainSceneBuild;

// The header's small "No sound device" mark under the title, shown while sounds play to no
// device (NoSoundDeviceMark).
void BuildMainSceneSoundMark(MainSceneBuild& build);

}  // namespace vz
