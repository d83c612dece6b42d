#include "app/saving_system.h"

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
  return bytes.size() <= SaveGame::kMaxFileBytes && WriteFileAtomically(SavePath(), bytes);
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
  result.state = FileState::Unreadable;
  if (!bytes) {
    result.why = Describe(problem);
    return result;
  }
  result.save = NrbfReader::ReadSaveGame(*bytes);
  if (result.save) result.state = FileState::Loaded;
  else result.why = "not a save file this version can read";
  result.bytes = std::move(*bytes);
  return result;
}

}  // namespace vz
