/*
 * Turns the argument words into a CommandLine in a single pass, then checks the rules that span
 * several options. Each word is split into a name and an optional inline value, and two local
 * helpers, one for switches and one for options with a value, apply the same rules to every
 * option. The first problem stops parsing with a message in the error string and no result.
 */
#include "frontend/command_line.h"

#include <charconv>

namespace vz {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--name=value" and "--name value" mean the same.
    std::string a = args[i];
    std::optional<std::string> inlineValue;
    // Only words starting with "--" are split, at the first '=', so "--config=a=b" has the value
    // "a=b" and a tool word containing '=' stays whole.
    if (auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      inlineValue = a.substr(eq + 1);
      a.resize(eq);
    }
    // Refuses "--headless=1". The name was already cut at the '=', so the message shows only
    // "--headless".
    auto flag = [&](bool& target) {
      if (inlineValue) {
        error = a + " takes no value";
        return false;
      }
      target = true;
      return true;
    };
    // The pointer leads into inlineValue, which lives for this one pass of the loop, so callers
    // copy the value out at once.
    auto value = [&]() -> const std::string* {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          error = a + " needs a value";
          return nullptr;
        }
        // Advancing i consumes the next word, so the loop does not read it again as an option. It
        // is taken as it stands, even if it starts with a dash.
        inlineValue = args[++i];
      }
      // Covers both "--script=" and an empty following word, so an empty string in the result
      // means that the option was not given.
      if (inlineValue->empty()) {
        error = a + " needs a value";
        return nullptr;
      }
      return &*inlineValue;
    };
    if (a == "--headless") {
      if (!flag(line.headless)) return std::nullopt;
    } else if (a == "--help" || a == "-h") {
      if (!flag(line.help)) return std::nullopt;
    } else if (a == "--version") {
      if (!flag(line.version)) return std::nullopt;
    } else if (a == "--script") {
      auto v = value();
      if (!v) return std::nullopt;
      line.scriptFile = *v;
    } else if (a == "--screenshot") {
      auto v = value();
      if (!v) return std::nullopt;
      line.screenshotFile = *v;
    } else if (a == "--date") {
      auto v = value();
      if (!v) return std::nullopt;
      line.date = DateTime::Parse(*v);
      if (!line.date) {
        error = "--date wants YYYY-MM-DDTHH:MM, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      auto v = value();
      if (!v) return std::nullopt;
      unsigned long long seed = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      // from_chars stops at the first character that does not fit, so "12x" fails the end check; a
      // sign, a leading space or a number too large for the type sets ec.
      if (ec != std::errc() || end != v->data() + v->size()) {
        error = "--seed wants a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      line.seed = seed;
    } else if (a == "--data-dir" || a == "--cache-dir" || a == "--config") {
      auto v = value();
      if (!v) return std::nullopt;
      (a == "--data-dir" ? line.dataDir : a == "--cache-dir" ? line.cacheDir : line.configFile) = *v;
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option " + a + " (see --help)";
      return std::nullopt;
    } else {
      // Words without a leading dash are collected in order, even between options: "favorites
      // --data-dir D list" gives the tool "favorites", "list".
      line.tool.push_back(a);
    }
  }
  // Checked after the loop so that --headless may also come after the option that needs it.
  if (!line.screenshotFile.empty() && !line.headless) {
    error = "--screenshot goes with --headless";
    return std::nullopt;
  }
  if (!line.scriptFile.empty() && !line.headless) {
    error = "--script goes with --headless";
    return std::nullopt;
  }
  return line;
}

// Written by hand apart from the parser, so a new option needs its line here too. The result is a
// string literal, which callers must not free.
const char* UsageText() {
  return "Usage: voskozarn [options]\n"
         "       voskozarn save show FILE | save write FILE\n"
         "       voskozarn favorites list\n"
         "\n"
         "Options (each also as --name=value):\n"
         "  --headless            run without a window on a simulated clock and simulated audio\n"
         "  --script FILE         run an automation script (headless) and exit 0 when every line passed\n"
         "  --screenshot PATH     save the frame after the script as PNG (headless)\n"
         "  --date YYYY-MM-DDTHH:MM  the local date and time the app sees at start\n"
         "  --seed N              seed the random generator\n"
         "  --data-dir DIR        persistent data folder (default $XDG_DATA_HOME/voskozarn)\n"
         "  --cache-dir DIR       cache folder (default $XDG_CACHE_HOME/voskozarn)\n"
         "  --config FILE         settings file (default $XDG_CONFIG_HOME/voskozarn/config.toml)\n"
         "  --version             print the version and exit\n"
         "  --help, -h            print this text and exit\n"
         "\n"
         "Exit status: 0 done, 1 failed (or already running on this data folder), 2 usage error or no display.\n";
}

}  // namespace vz
