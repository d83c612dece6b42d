// libFuzzer target for the settings reader: any text must be read or refused (one logged error)
// without a fault, however long its keys or deep its nesting.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/storage/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (vz::Log::SetEchoToStderr(false), true);
  (void)quiet;
  vz::Settings::LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  (void)vz::Settings::GetString("links.host", "");
  vz::Log::Clear();
  return 0;
}
