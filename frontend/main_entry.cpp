#include "frontend/main_entry.h"

#include <ostream>

#include "app/save_file_tool.h"
#include "frontend/command_line.h"
#include "frontend/favorites_tool.h"
#include "platform/storage/paths.h"
#include "frontend/headless_run.h"
#include "frontend/window_run.h"

namespace vz {

int RunMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string error;
  auto line = ParseCommandLine(args, error);
  if (!line) {
    err << "voskozarn: " << error << "\n";
    return 1;
  }
  if (line->help) {
    out << UsageText();
    return 0;
  }
  if (!line->tool.empty()) {
    if (!line->dataDir.empty()) Paths::SetDataDir(line->dataDir);
    std::vector<std::string> rest(line->tool.begin() + 1, line->tool.end());
    if (line->tool[0] == "favorites") return RunFavoritesTool(rest, out, err);
    if (line->tool[0] == "save") return RunSaveTool(rest, in, out, err);
    err << "voskozarn: unknown command '" << line->tool[0] << "' (see --help)\n";
    return 1;
  }
  if (line->headless) return RunHeadless(*line, out, err);
  if (!line->scriptFile.empty()) {
    err << "voskozarn: --script goes with --headless\n";
    return 1;
  }
  return RunWindowed(*line, err);
}

}  // namespace vz
