#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vz {

// The `voskozarn save` command; args are the words after "save":
//   show FILE    prints the file's 46 fields as one JSON object (texts absent as null)
//   write FILE   reads such an object from `in` and writes FILE atomically; fields left out
//                take their initial values (0, false, absent)
// Returns the exit status: 0 on success; 1 for an unreadable file, malformed JSON, an unknown or
// repeated field, a value of the wrong type or out of the 32-bit range, or a failed write, each
// with one line on `err` and nothing written; 2 for a usage error.
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vz
