#pragma once

#include <functional>

#include "platform/engine/routine.h"

namespace vz {

// One GET of the links host's probe page; `callback` hears once whether it answered.
Routine ProbeInternet(std::function<void(bool)> callback);

}  // namespace vz
