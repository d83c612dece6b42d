#include "frontend/command_line.h"

#include <charconv>

namespace vz {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* option) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(option) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      line.headless = true;
    } else if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--script") {
      auto v = value("--script");
      if (!v) return std::nullopt;
      line.scriptFile = *v;
    } else if (a == "--screenshot") {
      auto v = value("--screenshot");
      if (!v) return std::nullopt;
      line.screenshotFile = *v;
    } else if (a == "--date") {
      auto v = value("--date");
      if (!v) return std::nullopt;
      line.date = DateTime::Parse(*v);
      if (!line.date) {
        error = "--date wants YYYY-MM-DDTHH:MM, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      auto v = value("--seed");
      if (!v) return std::nullopt;
      unsigned long long seed = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      if (ec != std::errc() || end != v->data() + v->size()) {
        error = "--seed wants a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      line.seed = seed;
    } else if (a == "--data-dir" || a == "--cache-dir" || a == "--config") {
      auto v = value(a.c_str());
      if (!v) return std::nullopt;
      (a == "--data-dir" ? line.dataDir : a == "--cache-dir" ? line.cacheDir : line.configFile) = *v;
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option " + a + " (see --help)";
      return std::nullopt;
    } else {
      line.tool.push_back(a);
    }
  }
  if (!line.screenshotFile.empty() && !line.headless) {
    error = "--screenshot goes with --headless";
    return std::nullopt;
  }
  return line;
}

const char* UsageText() {
  return "Usage: voskozarn [options]\n"
         "       voskozarn save show FILE | save write FILE\n"
         "       voskozarn favorites list\n"
         "\n"
         "Options:\n"
         "  --headless            run without a window on a simulated clock and simulated audio\n"
         "  --script FILE         run an automation script (headless) and exit 0 when every line passed\n"
         "  --screenshot PATH     save the frame after the script as PNG (headless)\n"
         "  --date YYYY-MM-DDTHH:MM  the local date and time the app sees at start\n"
         "  --seed N              seed the random generator\n"
         "  --data-dir DIR        persistent data folder (default $XDG_DATA_HOME/voskozarn)\n"
         "  --cache-dir DIR       cache folder (default $XDG_CACHE_HOME/voskozarn)\n"
         "  --config FILE         settings file (default $XDG_CONFIG_HOME/voskozarn/config.toml)\n";
}

}  // namespace vz
