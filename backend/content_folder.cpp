/*
 * Turns request texts into files inside the content folder. The constructor resolves the root and
 * loads the sound index once, into a map that later lookups only read. PublicFile checks the text
 * of a path first and then where it really leads, while SoundFile goes through the index, so an id
 * from a request is not used as a file name.
 */
#include "backend/content_folder.h"

#include <sstream>
#include <stdexcept>

#include "backend/regular_file.h"

namespace vz::backend {

namespace {

bool IsSoundKey(std::string_view key) {
  if (key.empty() || key.size() > 100) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

bool PlainPath(std::string_view path) {
  if (path.empty() || path.size() > 1024) return false;
  std::size_t start = 0;
  // The test is <= so that a trailing slash is seen: for "a/" the second round starts at 2, the
  // size, finds an empty part and refuses the path.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part.front() == '.') return false;  // also "." and ".."
    for (char c : part)
      if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

ContentFolder::ContentFolder(const std::filesystem::path& root) {
  std::error_code ec;
  root_ = std::filesystem::canonical(root, ec);
  if (ec || !std::filesystem::is_directory(root_)) throw std::runtime_error(root.string() + ": no content folder");
  public_ = std::filesystem::weakly_canonical(root_ / "public", ec);
  std::filesystem::path index = root_ / "sounds" / "index.tsv";
  auto text = ReadRegularFile(index, kMaxContentFileBytes);
  if (!text) throw std::runtime_error(index.string() + ": cannot be read (a regular file is needed)");
  std::istringstream in(*text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (number == 1 || line.empty()) continue;  // the header
    std::size_t tab = line.find('\t');
    // A line without a tab gets an empty key, which IsSoundKey refuses. When an id is repeated,
    // the last line wins.
    std::string id = line.substr(0, tab), key = tab == std::string::npos ? "" : line.substr(tab + 1);
    if (!IsSoundKey(key)) throw std::runtime_error(index.string() + ":" + std::to_string(number) + ": bad sound key");
    sounds_[id] = key;
  }
}

std::optional<std::filesystem::path> ContentFolder::PublicFile(std::string_view path) const {
  // This must come before the join below: a leading slash would make the path absolute and replace
  // public_ altogether.
  if (!PlainPath(path)) return std::nullopt;
  std::error_code ec;
  std::filesystem::path file = std::filesystem::canonical(public_ / std::filesystem::path(path), ec);
  if (ec) return std::nullopt;
  // Canonical paths have no "..", so a prefix test is a containment test.
  std::string inside = public_.string() + "/";
  // The closing slash in the prefix keeps out a sibling such as "public2".
  if (file.string().compare(0, inside.size(), inside) != 0) return std::nullopt;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::optional<ContentFolder::Sound> ContentFolder::SoundFile(std::string_view id) const {
  auto it = sounds_.find(std::string(id));
  if (it == sounds_.end()) return std::nullopt;
  std::filesystem::path file = root_ / "sounds" / (it->second + ".mp3");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return Sound{file, it->second};
}

}  // namespace vz::backend
