#pragma once

#include <functional>

#include "platform/engine/routine.h"

namespace vz {

// The connectivity probe as the modes start it: a routine, started on the caller's component, that
// calls its callback once with whether the internet is reachable.
using InternetCheck = std::function<Routine(std::function<void(bool)>)>;

}  // namespace vz
