#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/system/program_runner.h"

namespace vz {

// The desktop's ProgramRunner: posix_spawnp with the argument vector, standard input and output on
// non-blocking pipes that Poll services, so no frame waits on a program; an ended program is
// reaped in the next Poll. Its environment is the app's.
class SpawnedPrograms : public ProgramRunner {
 public:
  SpawnedPrograms();
  ~SpawnedPrograms() override;

  bool Has(const std::string& program) const override;
  void Run(std::vector<std::string> argv, std::string input = {}, Done done = {}) override;
  void Poll() override;

  std::size_t running() const { return children_.size(); }

 private:
  struct Child;
  std::vector<std::unique_ptr<Child>> children_;
};

// The runner of a headless run: it starts nothing, logs "Not started in a headless run: ARGS",
// and reports every program present and every run a success with no output, so that scripts see
// the same sheet on any machine.
class LoggedPrograms : public ProgramRunner {
 public:
  bool Has(const std::string&) const override { return true; }
  void Run(std::vector<std::string> argv, std::string input = {}, Done done = {}) override;
};

}  // namespace vz
