/*
 * Turns the arguments into one exit status by trying the outcomes in a fixed order: usage error,
 * help, version, a tool, then the app itself. Tools return before the data folder is claimed;
 * headless and windowed runs both need the claim first.
 */
#include "frontend/main_entry.h"

#include <ostream>

#include "app/save_file_tool.h"
#include "frontend/app_version.h"
#include "frontend/command_line.h"
#include "frontend/favorites_tool.h"
#include "platform/storage/paths.h"
#include "frontend/headless_run.h"
#include "frontend/single_instance.h"
#include "frontend/window_run.h"

namespace vz {
namespace {

// Exit status of every usage error, the tools' included.
constexpr int kUsageError = 2;

int UsageError(const std::string& message, std::ostream& err) {
  err << "voskozarn: " << message << "\n\n" << UsageText();
  return kUsageError;
}

}  // namespace

int RunMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string error;
  auto line = ParseCommandLine(args, error);
  if (!line) return UsageError(error, err);
  if (line->help) {
    out << UsageText();
    return 0;
  }
  if (line->version) {
    out << "voskozarn " << kAppVersion << "\n";
    return 0;
  }
  // Must come before the tools and the claim, because Claim is given the folder that
  // Paths::DataDir() returns.
  if (!line->dataDir.empty()) Paths::SetDataDir(line->dataDir);
  if (!line->tool.empty()) {
    // The first word names the tool and the rest are its own arguments: "save", "a", "b" passes on
    // "a", "b".
    std::vector<std::string> rest(line->tool.begin() + 1, line->tool.end());
    if (line->tool[0] == "favorites") return RunFavoritesTool(rest, out, err);
    if (line->tool[0] == "save") return RunSaveTool(rest, in, out, err);
    return UsageError("unknown command '" + line->tool[0] + "'", err);
  }
  // The folder is claimed before anything opens it, and held to the end of the run.
  SingleInstance instance;
  // The second argument is true only for a windowed run.
  if (!instance.Claim(Paths::DataDir(), !line->headless, err)) return 1;
  if (line->headless) return RunHeadless(*line, out, err);
  return RunWindowed(*line, err, &instance);
}

}  // namespace vz
