#include "app/player_prefs_manager.h"

#include <filesystem>
#include <system_error>

#include "app/nrbf_writer.h"
#include "app/save_game.h"
#include "app/saving_system.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/system/toast_service.h"

namespace vz {

// Other components read the record in their own Awake and Start, so it loads before all of them.
PlayerPrefsManager::PlayerPrefsManager() { executionOrder = -1000; }

void PlayerPrefsManager::Awake() {
  auto loaded = SavingSystem::Load();
  if (loaded.save) Restore(*loaded.save);
  keepUnreadable_ = loaded.state == SavingSystem::FileState::Unreadable;
  // A file that re-encodes to the same bytes needs no write on the first frame.
  if (loaded.state == SavingSystem::FileState::Loaded) fileBytes_ = std::move(loaded.bytes);
}

void PlayerPrefsManager::Update() {
  encoded_.clear();
  NrbfWriter::Write(*this, encoded_);
  if (encoded_ == fileBytes_) return;
  if (keepUnreadable_) {
    if (!KeepUnreadableFile()) return;
    keepUnreadable_ = false;
  }
  // On failure fileBytes_ stays as it was, so the next frame tries again.
  std::error_code error;
  if (SavingSystem::SaveData(encoded_, &error)) {
    fileBytes_.swap(encoded_);
    writeFailing_ = false;
  } else if (!writeFailing_) {
    writeFailing_ = true;
    ReportWriteFailure(error);
  }
}

// The user sees only the screen: a progress that silently stops being kept would be lost at the
// next start. Told once a run, however many scenes meet it.
void PlayerPrefsManager::ReportWriteFailure(const std::error_code& error) {
  Log::Error("Unable to write the save file " + SavingSystem::SavePath().string() + " (" + error.message() +
             "); trying again each frame");
  if (auto* toasts = Service<ToastService>::Get())
    toasts->ShowOnce("save-failed", "Progress cannot be saved: the data folder cannot be written (" +
                                        error.message() + ")",
                     ToastDuration::Long);
}

void PlayerPrefsManager::Restore(const SaveGame& save) {
#define VZ_RESTORE_FIELD(type, name) name = save.name;
  VZ_SAVE_GAME_FIELDS(VZ_RESTORE_FIELD)
#undef VZ_RESTORE_FIELD
}

// A file we could not read may still be worth something to its owner (a newer version's file, a
// disk error that a tool can mend), so it is copied aside before our first write replaces it.
// Until the copy succeeds the file is left alone.
bool PlayerPrefsManager::KeepUnreadableFile() {
  const auto path = SavingSystem::SavePath();
  const auto kept = path.parent_path() / "playerdata.unreadable";
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::status(path, error))) return true;  // gone meanwhile
  std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, error);
  if (!error) {
    Log::Error("Save file could not be read; kept it as " + kept.string() + " before replacing it");
    return true;
  }
  if (!keepFailureLogged_) {
    Log::Error("Save file could not be read, nor copied to " + kept.string() + " (" + error.message() +
               "); leaving it as it is");
    keepFailureLogged_ = true;
  }
  return false;
}

}  // namespace vz
