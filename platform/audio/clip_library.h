#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vz {

// The clips of one folder (.ogg, .wav, .flac, .mp3), named by file name without extension and
// kept in sorted name order. Listing reads no audio: a clip's start is decoded on its first play,
// or ahead of it by Preload on a background thread, and then kept.
class ClipLibrary {
 public:
  ClipLibrary();
  ~ClipLibrary();  // waits for a running preload to stop
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // Lists `folder` (not its subfolders), replacing what was listed before. False, with the error
  // logged, when the folder cannot be read; the library is then empty. When two files share a
  // name, the first in file-name order is kept.
  bool Scan(const std::filesystem::path& folder);
  bool Scan(const std::filesystem::path& folder, AudioClip::LoadOptions options);

  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<std::string>& Names() const { return names_; }  // sorted
  std::size_t size() const { return names_.size(); }
  bool Contains(std::string_view name) const;

  // The clip of that name, shared by every caller; null for a name not listed, or a clip
  // already found undecodable.
  std::shared_ptr<AudioClip> Get(std::string_view name) const;

  // Decodes the start of every clip at `rate` (0: each file's own) on a background thread, in
  // name order.
  void Preload(int rate = 0);
  // The same now, from any thread; returns how many are usable.
  int LoadAll(int rate = 0) const;

 private:
  void StopPreload();

  std::filesystem::path folder_;
  std::vector<std::string> names_;
  std::vector<std::shared_ptr<AudioClip>> clips_;  // by the index of the name
  std::atomic<bool> stopPreload_{false};
  std::thread preload_;
};

}  // namespace vz
