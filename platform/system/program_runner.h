#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vz {

// Starts the desktop's own programs (xdg-open, xdg-email, a clipboard tool, a folder picker) for
// the app, never through a shell: each gets its argument vector as it is, so nothing in an
// argument can become a command. A program runs beside the app; `done` hears, on the main thread,
// how it ended and what it printed on standard output.
class ProgramRunner {
 public:
  // The exit status: 0 for success; kNotStarted when the program could not be started at all.
  static constexpr int kNotStarted = -1;
  using Done = std::function<void(int status, const std::string& output)>;

  virtual ~ProgramRunner() = default;
  // Whether a program of this name can be started (found on PATH).
  virtual bool Has(const std::string& program) const = 0;
  // `argv[0]` is the program's name, looked up on PATH; `input` is written to its standard input.
  virtual void Run(std::vector<std::string> argv, std::string input = {}, Done done = {}) = 0;
  // Hears from the programs that have ended; called once a frame.
  virtual void Poll() {}
};

}  // namespace vz
