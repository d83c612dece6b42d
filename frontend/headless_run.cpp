/*
 * Reads the script in full before the runtime is built, so an unreadable file returns 1 with
 * nothing started. The runner then advances the runtime through the callback it is given, one
 * simulated frame a call, and a screenshot, if asked for, is saved after the last frame.
 */
#include "frontend/headless_run.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "frontend/app_runtime.h"
#include "frontend/automation_commands.h"
#include "frontend/online_commands.h"
#include "frontend/script_runner.h"
#include "frontend/sharing_commands.h"

namespace vz {
namespace {
constexpr long kFramesWithoutScript = 300;  // five simulated seconds: a smoke run of start-up
}

int RunHeadless(const CommandLine& line, std::ostream& out, std::ostream& err) {
  std::string script;
  if (!line.scriptFile.empty()) {
    std::ifstream in(line.scriptFile, std::ios::binary);
    if (!in) {
      err << "voskozarn: cannot read the script " << line.scriptFile << "\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    script = text.str();
  }

  AppRuntime runtime(line);
  // The callback holds a reference to the runtime, so the runtime must be declared before the
  // runner and outlive it.
  ScriptRunner runner([&runtime] { runtime.AdvanceSimulatedFrame(); }, out);
  AddAutomationCommands(runner, out);
  AddOnlineCommands(runner);
  AddSharingCommands(runner);
  runtime.AdvanceSimulatedFrame();  // the first scene comes to life

  int status = 0;
  if (line.scriptFile.empty()) {
    runner.RunFrames(kFramesWithoutScript);
  } else {
    std::string error;
    if (!runner.Run(script, error)) {
      err << "voskozarn: " << line.scriptFile << " " << error << "\n";
      status = 1;
    }
  }
  // Reached after a failed script too, so the picture shows the state it stopped in.
  if (!line.screenshotFile.empty()) {
    std::string error;
    if (!SaveScreenshot(line.screenshotFile, error)) {
      err << "voskozarn: " << error << "\n";
      status = status ? status : 1;
    }
  }
  return status;
}

}  // namespace vz
