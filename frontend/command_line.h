#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/date_time.h"

namespace vz {

// What the user asked for on the command line.
struct CommandLine {
  bool headless = false;
  std::string scriptFile;      // --script FILE
  std::string screenshotFile;  // --screenshot PATH: the frame after the script, as PNG
  std::optional<DateTime> date;
  std::optional<unsigned long long> seed;
  std::string dataDir, cacheDir, configFile;
  bool help = false;
  bool version = false;
  // A tool instead of the app: "save show FILE", "favorites list", ...
  std::vector<std::string> tool;
};

// Parses argv; on a malformed line returns nothing and sets `error` to a one-line message.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

const char* UsageText();

}  // namespace vz
