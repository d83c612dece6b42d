#pragma once

#include <string>
#include <string_view>

namespace vz {

// A catalog label as a button shows it: each double space "  " is a line break, so
// "Learn To  Respect" reads "Learn To\nRespect".
std::string LabelLines(std::string_view label);
// Whether `shown` is already `label` as shown, found without building it.
bool ShowsLabel(std::string_view shown, std::string_view label);

}  // namespace vz
