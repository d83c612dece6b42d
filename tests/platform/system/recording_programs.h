#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/system/program_runner.h"

namespace vz::test {

// Starts nothing: keeps each run with its input and its `done`, so a test sees the argument
// vectors and decides how (and when) each program ends. The programs it has are the test's to say.
class RecordingPrograms final : public ProgramRunner {
 public:
  struct Run {
    std::vector<std::string> argv;
    std::string input;
    Done done;
  };

  std::set<std::string> present = {"xdg-open", "xdg-email", "dbus-send"};
  std::vector<Run> runs;

  bool Has(const std::string& program) const override { return present.count(program) > 0; }
  void Run(std::vector<std::string> argv, std::string input, Done done) override {
    runs.push_back({std::move(argv), std::move(input), std::move(done)});
  }
  // Ends the last run with this status and output.
  void Finish(int status, const std::string& output = "") {
    Done done = runs.back().done;
    if (done) done(status, output);
  }
};

}  // namespace vz::test
