/*
 * Checks an address against a short list of schemes and hands it to xdg-open through the program
 * runner. OpenURL asks MayOpen first, and a refused address ends as a log line without starting a
 * program.
 */
#include "platform/system/address_opener.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"
#include "platform/system/program_runner.h"

namespace vz {
namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char want, char got) { return std::tolower(static_cast<unsigned char>(got)) == want; });
}

}  // namespace

bool AddressOpener::MayOpen(const std::string& address) {
  if (address.empty() || address.front() == '-') return false;
  if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return false;
  for (const char* scheme : {"http://", "https://"})
    if (StartsWithNoCase(address, scheme)) {
      const std::size_t host = std::string(scheme).size();
      return address.size() > host && address[host] != '/';
    }
  return StartsWithNoCase(address, "mailto:") && address.size() > 7;
}

bool AddressOpener::OpenURL(const std::string& address) {
  if (!MayOpen(address)) {
    // Shown without its control characters, so an address cannot forge lines of the log.
    std::string shown = address;
    std::replace_if(shown.begin(), shown.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; }, '?');
    Log::Error("Refused to open the address \"" + shown + "\": only http, https and mailto addresses are opened");
    return false;
  }
  // No callback is passed, so the true below does not tell whether xdg-open succeeded.
  programs_.Run({"xdg-open", address});
  return true;
}

}  // namespace vz
