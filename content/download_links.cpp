/*
 * Turns a table of keys and host-less links into full links by key. Load and Parse read the text,
 * and Load also trims the host; both hand the table to FromTable, which fills in the host, drops
 * bad rows and picks out the fallback. Find then returns that fallback for an unknown key.
 */
#include "content/download_links.h"

#include "platform/storage/table_reader.h"

namespace vz {
namespace {
constexpr std::string_view kPlaceholder = "{host}";
constexpr std::string_view kHeader = "key\tlink";
constexpr std::size_t kMaxFileBytes = 4u << 20;
}

DownloadLinks DownloadLinks::FromTable(TableReader& table, const std::string& host, std::string& error) {
  DownloadLinks links;
  error = table.error();
  for (const auto& row : table.rows()) {
    if (row.cells.size() != 2 || row.cells[0].empty() || !row.cells[1].starts_with(kPlaceholder)) {
      table.Skip(row, "is not a key and a link starting with " + std::string(kPlaceholder));
      continue;
    }
    if (!table.FirstOf(row, row.cells[0])) continue;
    std::string link(row.cells[1]);
    // Only the leading placeholder is replaced: with the host "H", "{host}/epic.ogg" becomes
    // "H/epic.ogg".
    link.replace(0, kPlaceholder.size(), host);
    links.links_.emplace(row.cells[0], std::move(link));
  }
  // The fallback is copied out once, so Find needs no second lookup. Its absence is reported only
  // when the table gave no error of its own, which would be the cause and must not be overwritten.
  auto fallback = links.links_.find(kFallbackKey);
  if (fallback != links.links_.end()) links.fallback_ = fallback->second;
  else if (error.empty()) error = "the links table has no row for the fallback key";
  return links;
}

DownloadLinks DownloadLinks::Parse(const std::string& text, const std::string& host, std::string& error) {
  TableReader table("links");
  table.LoadText(text, kHeader);
  return FromTable(table, host, error);
}

DownloadLinks DownloadLinks::Load(const std::filesystem::path& file, std::string host, std::string& error) {
  while (!host.empty() && host.back() == '/') host.pop_back();
  TableReader table("links");
  table.Load(file, kMaxFileBytes, kHeader);
  return FromTable(table, host, error);
}

const std::string& DownloadLinks::Find(const std::optional<std::string>& key) const {
  if (key) {
    auto it = links_.find(*key);
    if (it != links_.end()) return it->second;
  }
  return fallback_;
}

}  // namespace vz
