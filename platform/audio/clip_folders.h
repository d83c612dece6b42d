#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "platform/audio/clip_library.h"

namespace vz {

// The clip folders listed so far, kept for the app's lifetime so that a scene loaded later finds
// their clips decoded. Listing reads no audio, so the first start stays quick; the clips decode
// on a background thread, and a clip tapped before its turn decodes on that first play. A folder
// whose entries changed since (its modification time moved) is listed again.
class ClipFolders {
 public:
  // The folder's clips; an empty library, with the error logged, when it cannot be listed (a
  // later call tries again).
  std::shared_ptr<const ClipLibrary> Listed(const std::filesystem::path& folder);

 private:
  struct Entry {
    std::filesystem::file_time_type modified;
    std::shared_ptr<ClipLibrary> library;
  };
  std::map<std::filesystem::path, Entry> listed_;
};

}  // namespace vz
