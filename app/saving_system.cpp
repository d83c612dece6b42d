/*
 * Reads and atomically replaces one file in the data folder, with the same size limit both ways.
 * Load sorts the outcome into missing, unreadable or loaded; Loading keeps only its snapshot.
 */
#include "app/saving_system.h"

#include "app/nrbf_reader.h"
#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace vz {

std::filesystem::path SavingSystem::SavePath() { return Paths::DataDir() / "playerdata"; }

bool SavingSystem::SaveData(std::span<const std::uint8_t> encodedRecord, std::error_code* error) {
  if (encodedRecord.size() > SaveGame::kMaxFileBytes) {
    if (error) *error = std::make_error_code(std::errc::file_too_large);
    return false;
  }
  return WriteFileAtomically(SavePath(), encodedRecord, error);
}

std::optional<SaveGame> SavingSystem::Loading() { return Load().save; }

SavingSystem::LoadResult SavingSystem::Load() {
  LoadResult result;
  ReadProblem problem;
  auto bytes = ReadWholeFile(SavePath(), SaveGame::kMaxFileBytes, Links::Refuse, &problem);
  if (problem == ReadProblem::Missing) {
    Log::Info("Save File not found");
    return result;
  }
  // Set ahead of both failure exits below, so only a successful parse turns it into Loaded.
  result.state = FileState::Unreadable;
  if (!bytes) {
    result.why = Describe(problem);
    return result;
  }
  result.save = NrbfReader::ReadSaveGame(*bytes);
  if (result.save) result.state = FileState::Loaded;
  else result.why = "not a save file this version can read";
  // Moved after the parse, which still needs the buffer; PlayerPrefsManager::Awake compares these
  // bytes with its own encoding.
  result.bytes = std::move(*bytes);
  return result;
}

}  // namespace vz
