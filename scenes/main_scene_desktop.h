#pragma once

namespace vz {

struct MainSceneBuild;

// The desktop's additions to the soundboard, the last step of its build: the sound search (the
// header's search button and field, the results over the lists), the "Sound and keys" sheet
// (master volume with mute, effects and music volumes, overlap, stop all) reached from the side
// menu, the keys' help sheet, and the keyboard shortcuts. Unused, they leave the screen as it was.
void BuildMainSceneDesktop(MainSceneBuild& build);

}  // namespace vz
