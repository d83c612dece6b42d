#pragma once

namespace vz {

// What the app sets before SDL starts: the name the desktop and the sound server show for it, and
// that the diagnostics of SDL and of the libraries it loads (ALSA, Wayland's client) go to our
// log instead of straight to the terminal.
class SdlSetup {
 public:
  static void Prepare();
};

}  // namespace vz
