#pragma once

#include <iosfwd>

#include "frontend/command_line.h"

namespace vz {

class SingleInstance;

// The app in a real window: 540 x 960 by default, resizable, letterboxed; the mouse and touch act
// as the finger, the wheel and drags scroll, Escape is the back key. Returns the exit status:
// 2 when no display can be opened. With `instance`, the window comes to the front when a later
// start on the same data folder asks for it.
int RunWindowed(const CommandLine& line, std::ostream& err, SingleInstance* instance = nullptr);

}  // namespace vz
