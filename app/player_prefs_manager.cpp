#include "app/player_prefs_manager.h"

#include <filesystem>
#include <system_error>

#include "app/nrbf_writer.h"
#include "app/saving_system.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/storage/atomic_file.h"
#include "platform/system/toast_service.h"

namespace vz {
namespace {

bool Same(std::int32_t a, std::int32_t b) { return a == b; }
bool Same(bool a, bool b) { return a == b; }
// A text assigned anew with the same content still matches; the settled copy then takes the new
// object, so that the next frames compare it by identity again.
bool Same(const SharedText& now, SharedText& settled) {
  if (now.SharesTextWith(settled)) return true;
  if (!(now == settled)) return false;
  settled = now;
  return true;
}

}  // namespace

// Other components read the record in their own Awake and Start, so it loads before all of them.
PlayerPrefsManager::PlayerPrefsManager() { executionOrder = -1000; }

void PlayerPrefsManager::Awake() {
  auto loaded = SavingSystem::Load();
  if (loaded.save) Restore(*loaded.save);
  keepUnreadable_ = loaded.state == SavingSystem::FileState::Unreadable;
  unreadableWhy_ = std::move(loaded.why);
  // A file that re-encodes to the same bytes needs no write on the first frame.
  if (loaded.save) {
    NrbfWriter::Write(*this, encoded_);
    if (encoded_ == loaded.bytes) settled_.emplace(*this);
  }
}

// Whether the record is still as settled: a field by field check in which texts that were not
// assigned since cost one comparison of identity, whatever their length.
bool PlayerPrefsManager::Unchanged() {
  if (!settled_) return false;
  bool same = unknownMembers == settled_->unknownMembers;
#define VZ_SAME_FIELD(type, name) same = same && Same(name, settled_->name);
  VZ_SAVE_GAME_FIELDS(VZ_SAME_FIELD)
#undef VZ_SAME_FIELD
  return same;
}

void PlayerPrefsManager::Update() {
  if (Unchanged()) return;
  SaveGame now(*this);
  encoded_.clear();
  NrbfWriter::Write(now, encoded_);
  // The reader refuses such a file, so writing it would lose the whole record at the next start:
  // the file keeps its last content, and nothing is tried again until the record changes.
  if (encoded_.size() > SaveGame::kMaxFileBytes) {
    if (!tooLargeLogged_)
      Log::Error("Save file not written: the record takes " + std::to_string(encoded_.size()) +
                 " bytes, more than a save file may hold (" + std::to_string(SaveGame::kMaxFileBytes) + ")");
    tooLargeLogged_ = true;
    settled_ = std::move(now);
    return;
  }
  if (keepUnreadable_) {
    if (!KeepUnreadableFile()) return;
    keepUnreadable_ = false;
  }
  // On failure settled_ stays as it was, so the next frame tries again.
  std::error_code error;
  if (!SavingSystem::SaveData(encoded_, &error)) {
    if (!writeFailing_) ReportWriteFailure(error);
    writeFailing_ = true;
    return;
  }
  settled_ = std::move(now);
  writeFailing_ = false;
  tooLargeLogged_ = false;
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
  unknownMembers = save.unknownMembers;
}

// A file we could not read may still be worth something to its owner (a newer version's file, a
// disk error that a tool can mend), so it is moved aside before our first write replaces it. A
// rename follows no link and reads nothing, so a link, a FIFO or a device is kept as it is too.
// Until that succeeds the file is left alone.
bool PlayerPrefsManager::KeepUnreadableFile() {
  const auto path = SavingSystem::SavePath();
  const auto kept = path.parent_path() / "playerdata.unreadable";
  if (KindOfFile(path) == FileKind::Missing) return true;  // gone meanwhile
  std::error_code error;
  std::filesystem::rename(path, kept, error);
  if (!error) {
    Log::Error("Save file could not be read (" + unreadableWhy_ + "); kept it as " + kept.string() +
               " before replacing it");
    return true;
  }
  if (!keepFailureLogged_) {
    Log::Error("Save file could not be read (" + unreadableWhy_ + "), nor moved to " + kept.string() + " (" +
               error.message() + "); leaving it as it is");
    keepFailureLogged_ = true;
  }
  return false;
}

}  // namespace vz
