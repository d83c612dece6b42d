#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/text.h"

namespace vz {

// The desktop's font for a family and style, as fontconfig chooses it: the family itself when it
// is installed, else fontconfig's nearest substitute.
struct SystemFont {
  std::filesystem::path file;
  std::string family;          // what fontconfig found, which may differ from the one asked for
  bool boldMissing = false;    // bold was asked for and the file is not bold: synthesise it
  bool italicMissing = false;  // the same for italic

  // None when fontconfig knows no scalable font at all.
  static std::optional<SystemFont> Match(const std::string& family, FontStyle style);
};

}  // namespace vz
