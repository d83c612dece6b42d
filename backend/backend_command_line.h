#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/backend_options.h"

namespace vz::backend {

// The command line of voskozarn-backend, with the settings file and the environment under it:
// a flag beats the settings file, and the environment's admin token and database beat both
// (so neither need appear in a process list or a file others can read).
struct BackendCommand {
  enum class Kind { Serve, Push, Help } kind = Kind::Serve;
  BackendOptions options;
  std::string host = "127.0.0.1";
  int port = 8765;
  std::string from, title, body;  // push
  std::string error;              // non-empty: the command line cannot be used; say why

  using Environment = std::function<std::optional<std::string>(const std::string&)>;
  static BackendCommand Parse(const std::vector<std::string>& args, const Environment& environment);
  static const char* Usage();
};

}  // namespace vz::backend
