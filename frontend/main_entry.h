#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vz {

// The whole program after argv: the tools, a headless run or the windowed app.
int RunMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vz
