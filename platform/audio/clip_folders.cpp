#include "platform/audio/clip_folders.h"

#include <system_error>

#include "platform/audio/audio_system.h"
#include "platform/engine/service.h"

namespace vz {

std::shared_ptr<const ClipLibrary> ClipFolders::Listed(const std::filesystem::path& folder) {
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(folder, error);
  auto found = listed_.find(folder);
  if (!error && found != listed_.end() && found->second.modified == modified) return found->second.library;

  auto library = std::make_shared<ClipLibrary>();
  if (!library->Scan(folder)) {
    listed_.erase(folder);  // logged by Scan
    return library;
  }
  // Decoded for the output that plays them, so no start is decoded twice.
  const AudioSystem* audio = Service<AudioSystem>::Get();
  library->Preload(audio && audio->isOpen() ? audio->sampleRate() : 0);
  listed_[folder] = {modified, library};
  return library;
}

}  // namespace vz
