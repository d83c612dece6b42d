#pragma once

#include <iosfwd>
#include <string>

#include "frontend/screenshot.h"

namespace vz {

class ScriptRunner;
class GameObject;

// The commands of automation scripts that act on the app's screen: taps, text and widget checks,
// dumps, toasts, favourites, screenshots.
void AddAutomationCommands(ScriptRunner& runner, std::ostream& out);

// One JSON line with what a user would see of the object.
std::string DumpObject(const GameObject& object);

}  // namespace vz
