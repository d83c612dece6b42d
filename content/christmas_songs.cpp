#include "content/christmas_songs.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/log.h"

namespace vz {

bool ChristmasSongs::Load(const std::filesystem::path& file) {
  keys_.clear();
  std::ifstream in(file);
  if (!in) {
    Log::Error("Christmas songs list unavailable");
    return false;
  }
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) keys_.push_back(line);
  return true;
}

bool ChristmasSongs::Contains(std::string_view key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

}  // namespace vz
