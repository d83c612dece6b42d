#pragma once

#include <iosfwd>

#include "frontend/command_line.h"

namespace vz {

// Runs the app without a window on the simulated clock; plays the script when one is given.
// Returns the process exit status: 0 when every script line passed.
int RunHeadless(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace vz
