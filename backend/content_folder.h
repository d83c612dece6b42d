#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vz::backend {

// The makers' content folder:
//   remote-config.json    the remote values (see RemoteConfig)
//   achievements.json     the achievements (AchievementTable)
//   leaderboards.json     the leaderboards (LeaderboardTable)
//   sounds/index.tsv      download id -> sound key; sounds/<key>.mp3 are the files
//   public/...            what /content/... serves (meme and news pictures, achievement icons)
class ContentFolder {
 public:
  // Throws std::runtime_error when the folder or its sound index cannot be read.
  explicit ContentFolder(const std::filesystem::path& root);

  const std::filesystem::path& root() const { return root_; }

  // The file a /content path names (as decoded from the request). None when the path is not
  // plain (empty, ".", "..", hidden or backslashed parts, NUL), names no regular file, or would
  // resolve, through links too, to anything outside public/.
  std::optional<std::filesystem::path> PublicFile(std::string_view path) const;

  struct Sound {
    std::filesystem::path file;
    std::string key;
  };
  std::optional<Sound> SoundFile(std::string_view id) const;

 private:
  std::filesystem::path root_, public_;
  std::unordered_map<std::string, std::string> sounds_;  // download id -> sound key
};

}  // namespace vz::backend
