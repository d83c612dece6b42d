#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace vz {

class TableReader;

// The download link of every sound: assets/links.tsv, whose links start with the placeholder
// "{host}" that is replaced by the settings' `links.host`, so the makers (and tests) can serve the
// files from any web host. A key that the table does not hold, or no key, gets the fallback link:
// the link of "voskozarn".
class DownloadLinks {
 public:
  static constexpr const char* kDefaultHost = "http://127.0.0.1:8765";
  static constexpr const char* kFallbackKey = "voskozarn";

  // Reads a table (TableReader) with its links on `host` (a trailing "/" is dropped). A row that
  // is malformed, or repeats a key, is skipped with one logged line naming its line; the rest is
  // kept. `error` says when the table cannot be read, lacks its header (no rows then), or lacks
  // the fallback key's row (the fallback is then empty).
  static DownloadLinks Load(const std::filesystem::path& file, std::string host, std::string& error);
  // The same for a table's text, with `host` as it is.
  static DownloadLinks Parse(const std::string& text, const std::string& host, std::string& error);

  const std::string& Find(const std::optional<std::string>& key) const;
  std::size_t size() const { return links_.size(); }

 private:
  static DownloadLinks FromTable(TableReader& table, const std::string& host, std::string& error);

  std::unordered_map<std::string, std::string> links_;
  std::string fallback_;
};

}  // namespace vz
