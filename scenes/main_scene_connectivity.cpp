#include "scenes/main_scene_connectivity.h"

#include "online/internet_probe.h"

namespace vz {

InternetCheck MainSceneInternetCheck() { return ProbeInternet; }

}  // namespace vz
