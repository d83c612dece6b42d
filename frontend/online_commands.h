#pragma once

namespace vz {

class ScriptRunner;

// The automation commands of the online features: the network switch, and checks of what the
// games service holds for this installation.
void AddOnlineCommands(ScriptRunner& runner);

}  // namespace vz
