#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

// Marks a root object as a UI canvas: it covers the whole 1080 x 1920 reference canvas, and the UI
// lays out, routes taps to and draws what lies under it. Roots without one are no UI (a scene's
// component holders, a world under a camera).
class Canvas : public Behaviour {};

}  // namespace vz
