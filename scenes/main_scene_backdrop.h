#pragma once

namespace vz {

class GameObject;

// Soft bubbles drifting up over the soundboard's background picture in a seamless loop (three
// stacked copies of one layer of bubbles), shifted against the desktop's tilt.
void LayMainSceneBackdrop(GameObject& canvas);

}  // namespace vz
