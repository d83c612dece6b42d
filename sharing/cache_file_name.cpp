/*
 * Turns sound keys and picture links into file names made of a small set of characters. A sound
 * key is taken whole or refused; a link always gets a name, from its ending if that is plain, else
 * from a hash and the extension.
 */
#include "sharing/cache_file_name.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace vz {
namespace {

// The cast matters: isalnum is undefined for a negative char. The 0x80 bound keeps out letters
// that a locale may add.
bool Plain(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) && u < 0x80;
}

// FNV-1a over the whole link, 64 bits shown as 16 hex digits.
std::string Hash(std::string_view text) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // 16 digits and the closing zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// ".jpg" of ".../x.jpg?size=2": the last path segment's extension when it is 1 to 5 letters or
// digits; empty otherwise.
std::string Extension(std::string_view link) {
  // The query goes first, so that a slash or dot inside it is not taken for the path's.
  link = link.substr(0, link.find_first_of("?#"));
  const std::size_t slash = link.find_last_of('/');
  std::string_view segment = slash == std::string_view::npos ? link : link.substr(slash + 1);
  const std::size_t dot = segment.find_last_of('.');
  if (dot == std::string_view::npos) return "";
  std::string_view ext = segment.substr(dot + 1);
  if (ext.empty() || ext.size() > 5 || !std::all_of(ext.begin(), ext.end(), Plain)) return "";
  return "." + std::string(ext);
}

}  // namespace

std::optional<std::string> CacheFileName::ForSound(std::string_view key) {
  // An empty key passes too and gives "voskozarn_.mp3".
  if (!std::all_of(key.begin(), key.end(), [](char c) { return Plain(c) || c == '_'; })) return std::nullopt;
  return "voskozarn_" + std::string(key) + ".mp3";
}

std::string CacheFileName::ForMeme(std::string_view link) {
  if (link.size() >= kMemeEnding) {
    std::string_view ending = link.substr(link.size() - kMemeEnding);
    // "a/photo12.png" ends in the 11 characters "photo12.png" and gives "Memephoto12.png";
    // "a/cat.png" has only 9, so it is hashed and keeps ".png".
    if (std::all_of(ending.begin(), ending.end(), [](char c) { return Plain(c) || c == '_' || c == '-' || c == '.'; }))
      return "Meme" + std::string(ending);
  }
  return "Meme" + Hash(link) + Extension(link);
}

}  // namespace vz
