#include "app/saving_system.h"

#include <system_error>

#include "app/nrbf_reader.h"
#include "app/nrbf_writer.h"
#include "app/player_prefs_manager.h"
#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace vz {

std::filesystem::path SavingSystem::SavePath() { return Paths::DataDir() / "playerdata"; }

bool SavingSystem::SaveData(const PlayerPrefsManager& prefs) {
  std::vector<std::uint8_t> bytes;
  NrbfWriter::Write(prefs, bytes);
  return WriteFileAtomically(SavePath(), bytes);
}

std::optional<SaveGame> SavingSystem::Loading() { return Load().save; }

SavingSystem::LoadResult SavingSystem::Load() {
  const auto path = SavePath();
  LoadResult result;
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::status(path, error))) {
    Log::Info("Save File not found");
    return result;
  }
  result.state = FileState::Unreadable;
  auto bytes = ReadWholeFile(path, kMaxFileBytes);
  if (!bytes) return result;
  result.save = NrbfReader::ReadSaveGame(*bytes);
  if (result.save) result.state = FileState::Loaded;
  result.bytes = std::move(*bytes);
  return result;
}

}  // namespace vz
