#pragma once

#include "favorites/internet_check.h"

namespace vz {

// The connectivity probe the soundboard's modes wait for.
InternetCheck MainSceneInternetCheck();

}  // namespace vz
