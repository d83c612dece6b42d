#include "content/music_titles.h"

#include <fstream>

#include "platform/engine/log.h"

namespace vz {

bool MusicTitles::Load(const std::filesystem::path& file) {
  rows_.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Unable to read music titles from " + file.string());
    return false;
  }
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header) {
      header = false;
      continue;
    }
    auto tab = line.find('\t');
    if (tab == std::string::npos) continue;  // blank or malformed: no title to show
    rows_.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return true;
}

const std::string* MusicTitles::Find(std::string_view key) const {
  // 75 rows: a scan costs less than keeping an index beside them.
  for (const auto& [k, title] : rows_)
    if (k == key) return &title;
  return nullptr;
}

}  // namespace vz
