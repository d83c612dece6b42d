#include "app/saving_system.h"

#include <system_error>

#include "app/nrbf_reader.h"
#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace vz {

std::filesystem::path SavingSystem::SavePath() { return Paths::DataDir() / "playerdata"; }

bool SavingSystem::SaveData(std::span<const std::uint8_t> encodedRecord, std::error_code* error) {
  return WriteFileAtomically(SavePath(), encodedRecord, error);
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
