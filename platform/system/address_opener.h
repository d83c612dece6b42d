#pragma once

#include <string>

namespace vz {

class ProgramRunner;

// Opens an address with the desktop's default handler (xdg-open, by argument vector). Only web
// and mail addresses are opened, so a link from the settings can neither run a local file nor
// pass xdg-open an option; anything else is refused with a log line.
class AddressOpener {
 public:
  explicit AddressOpener(ProgramRunner& programs) : programs_(programs) {}

  // True when the address was handed to the desktop.
  bool OpenURL(const std::string& address);
  // http://, https:// (with a host) or mailto:, no control characters or spaces, not starting
  // with "-".
  static bool MayOpen(const std::string& address);

 private:
  ProgramRunner& programs_;
};

}  // namespace vz
