#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vz {

// `voskozarn favorites list`: one line per stored favourite in slot order, key TAB label, with
// control characters, bytes that are not UTF-8 and backslashes escaped (\t, \n, \r, \\, \xHH,
// \u00HH). args are the words after "favorites". Returns the exit status: 0 when listed (an absent
// store lists nothing), 1 when the store cannot be read (damaged, in use, not a regular file), with
// one line on `err`, 2 for a usage error.
int RunFavoritesTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vz
