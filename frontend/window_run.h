#pragma once

#include <iosfwd>

#include "frontend/command_line.h"

namespace vz {

class SingleInstance;

// The app in a real window, placed by WindowPlacement (sized from the display, or as it was left),
// resizable, letterboxed; the mouse and touch act as the finger, the wheel and drags scroll, Escape
// is the back key. Returns the exit status: 2 when no display can be opened. With `instance`, the window comes to the front when a later
// start on the same data folder asks for it.
int RunWindowed(const CommandLine& line, std::ostream& err, SingleInstance* instance = nullptr);

}  // namespace vz
