#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vz {

// The names of the shared files in the cache folder, made so that no key or link can lead a
// write out of that folder, and two links clash only when their endings are the same plain name.
struct CacheFileName {
  // "voskozarn_" + key + ".mp3" for a sound key of letters, digits and "_"; nothing for any other.
  static std::optional<std::string> ForSound(std::string_view key);
  // "Meme" + the link's last 11 characters when they are letters, digits, "_", "-" and "." only;
  // otherwise (and for a link shorter than that) "Meme" + a hash of the whole link + its
  // extension, so hostile and short links still get a plain name of their own.
  static std::string ForMeme(std::string_view link);

  static constexpr std::size_t kMemeEnding = 11;
};

}  // namespace vz
