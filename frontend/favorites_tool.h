#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vz {

// `voskozarn favorites list`: one line per stored favourite in slot order, key TAB label.
// args are the words after "favorites". Returns the exit status.
int RunFavoritesTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vz
