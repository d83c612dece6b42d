#include "content/download_links.h"

#include <sstream>

#include "platform/storage/atomic_file.h"

namespace vz {
namespace {
constexpr std::string_view kPlaceholder = "{host}";
}

DownloadLinks DownloadLinks::Parse(const std::string& text, const std::string& host, std::string& error) {
  DownloadLinks table;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      if (line != "key\tlink") {
        error = "the links table's first line is not its header";
        return {};
      }
      continue;
    }
    if (line.empty()) continue;
    auto tab = line.find('\t');
    std::string key = line.substr(0, tab);
    std::string link = tab == std::string::npos ? "" : line.substr(tab + 1);
    if (key.empty() || link.rfind(kPlaceholder, 0) != 0 || link.find('\t') != std::string::npos) {
      error = "links line " + std::to_string(number) + " is malformed";
      return {};
    }
    link.replace(0, kPlaceholder.size(), host);
    if (!table.links_.emplace(key, link).second) {
      error = "links line " + std::to_string(number) + " repeats the key " + key;
      return {};
    }
  }
  auto fallback = table.links_.find(kFallbackKey);
  if (fallback == table.links_.end()) {
    error = "the links table has no row for the fallback key";
    return {};
  }
  table.fallback_ = fallback->second;
  return table;
}

DownloadLinks DownloadLinks::Load(const std::filesystem::path& file, std::string host, std::string& error) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  auto bytes = ReadWholeFile(file, 4u << 20);
  if (!bytes) {
    error = "assets/links.tsv cannot be read";
    return {};
  }
  return Parse(std::string(bytes->begin(), bytes->end()), host, error);
}

const std::string& DownloadLinks::Find(const std::optional<std::string>& key) const {
  if (key) {
    auto it = links_.find(*key);
    if (it != links_.end()) return it->second;
  }
  return fallback_;
}

}  // namespace vz
