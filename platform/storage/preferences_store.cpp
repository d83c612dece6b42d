#include "platform/storage/preferences_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/storage/atomic_file.h"

namespace vz {
namespace {

// The database's own file and the journal files SQLite keeps beside it.
constexpr const char* kFiles[] = {"", "-wal", "-shm", "-journal"};
constexpr int kNotRegularFile = -1;  // beside SQLite's result codes: what Open found instead of a file

std::filesystem::path With(const std::filesystem::path& file, std::string_view suffix) {
  auto path = file;
  path += std::string(suffix);
  return path;
}

bool IsDamage(int rc) { return rc == kNotRegularFile || (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB; }
bool IsBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

// Opens the file with no locks and no journal files: how a WAL database in a folder that we may
// not write is read (its shared-memory file cannot be made there).
std::string ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[static_cast<unsigned char>(c) >> 4], kHex[c & 15]};
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

PreferencesStore* Installed() { return Service<PreferencesStore>::Get(); }

}  // namespace

PreferencesStore::PreferencesStore(const std::filesystem::path& file, Access access, int busyTimeoutMs)
    : file_(file), access_(access) {
  const int rc = Open(busyTimeoutMs);
  if (rc == SQLITE_OK) return;
  const std::string where = "Preferences store at " + file_.string(), why = openError_;
  // What it means for the app; a tool that only reads says what it found.
  const std::string notKept = access_ == Access::ReadWrite ? "; preferences will not be kept" : "";
  if (!IsDamage(rc)) {
    if (IsBusy(rc)) Report(Condition::Locked, where + " is in use by another process" + notKept);
    else Report(Condition::Unavailable, where + " could not be opened (" + why + ")" + notKept);
  } else if (access_ == Access::ReadOnly) {
    Report(Condition::Damaged, where + " is damaged (" + why + ")");
  } else if (MoveAside() && Open(busyTimeoutMs) == SQLITE_OK) {
    Report(Condition::Recovered, where + " was damaged (" + why + "); kept it as " + With(file_, ".unreadable").string() +
                                     " and started a fresh store");
  } else {
    Report(Condition::Unavailable, where + " is damaged (" + why + ") and could not be replaced" + notKept);
  }
}

// Only an allocation failure could throw here, and ending then is right.
PreferencesStore::~PreferencesStore() {  // NOLINT(bugprone-exception-escape)
  Commit();
  Close();
}

int PreferencesStore::Open(int busyTimeoutMs) {
  values_.clear();
  openError_.clear();
  readOnly_ = access_ == Access::ReadOnly;
  for (const char* suffix : kFiles)
    if (KindOfFile(With(file_, suffix)) == FileKind::Other) {
      openError_ = With(file_, suffix).filename().string() + " is not a regular file";
      return kNotRegularFile;
    }
  auto fail = [&](int rc) {
    if (openError_.empty()) openError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return rc;
  };
  const int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX |
                    (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db_, busyTimeoutMs);
  if (rc != SQLITE_OK) return fail(rc);
  // A file we may not write opens read-only; it is still read.
  readOnly_ = readOnly_ || sqlite3_db_readonly(db_, "main") == 1;
  for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=NORMAL;",
                          "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, int_value "
                          "INTEGER, text_value TEXT);"}) {
    if (readOnly_) break;
    if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  }
  rc = ReadAll();
  if (((rc & 0xFF) == SQLITE_READONLY || (rc & 0xFF) == SQLITE_CANTOPEN) && readOnly_ &&
      KindOfFile(With(file_, "-wal")) == FileKind::Missing) {
    Close();
    rc = sqlite3_open_v2(ImmutableUri(file_).c_str(), &db_,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = ReadAll();
  }
  if (rc != SQLITE_OK) {
    values_.clear();
    return fail(rc);
  }
  // From here on a busy database fails a commit at once: the frame is not held up, and the
  // commit is tried again at the next frame's end.
  if ((rc = sqlite3_busy_timeout(db_, 0)) != SQLITE_OK) return fail(rc);
  if (readOnly_ && access_ == Access::ReadWrite)
    Report(Condition::ReadOnly,
           "Preferences store at " + file_.string() + " is read-only; changes last until the app ends");
  return SQLITE_OK;
}

// Checks the whole file, then reads every row. A damaged page shows as SQLITE_CORRUPT here,
// wherever it lies, instead of cutting the rows short unnoticed.
int PreferencesStore::ReadAll() {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1);", -1, &statement, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* verdict = sqlite3_column_text(statement, 0);
    std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
    rc = text == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    std::replace(text.begin(), text.end(), '\n', ' ');  // it goes into one line of the log
    if (rc != SQLITE_OK) openError_ = text;
  }
  if (int finalized = sqlite3_finalize(statement); rc == SQLITE_OK) rc = finalized;
  if (rc != SQLITE_OK) return rc;
  // Without the table (a database we could not write yet) there is nothing stored.
  if (sqlite3_table_column_metadata(db_, "main", "preferences", "key", nullptr, nullptr, nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    return readOnly_ ? SQLITE_OK : SQLITE_ERROR;

  rc = sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM preferences;", -1, &statement, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const unsigned char* key = sqlite3_column_text(statement, 0);
    if (!key) continue;  // NOT NULL in the table; null only when memory ran out, which step reports
    if (sqlite3_column_type(statement, 2) != SQLITE_NULL) {
      const unsigned char* text = sqlite3_column_text(statement, 2);
      int bytes = sqlite3_column_bytes(statement, 2);
      values_[reinterpret_cast<const char*>(key)] =
          std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(bytes));
    } else {
      values_[reinterpret_cast<const char*>(key)] = static_cast<int>(sqlite3_column_int64(statement, 1));
    }
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (int finalized = sqlite3_finalize(statement); rc == SQLITE_OK) rc = finalized;
  return rc;
}

void PreferencesStore::Close() {
  if (db_) sqlite3_close(db_);  // every statement is finalized, so it closes
  db_ = nullptr;
}

// Moves the database and its journal files to "<name>.unreadable" and its journals' names, as
// the save file keeps an unreadable file; an earlier such set is replaced. A rename reads nothing
// and follows no link.
bool PreferencesStore::MoveAside() {
  Close();
  const auto kept = With(file_, ".unreadable");
  std::error_code error;
  for (const char* suffix : kFiles) std::filesystem::remove(With(kept, suffix), error);
  for (const char* suffix : kFiles) {
    if (KindOfFile(With(file_, suffix)) == FileKind::Missing) continue;
    std::filesystem::rename(With(file_, suffix), With(kept, suffix), error);
    if (error) return false;
  }
  return true;
}

void PreferencesStore::Report(Condition condition, std::string text) {
  condition_ = condition;
  conditionText_ = std::move(text);
  Log::Error(conditionText_);
}

int PreferencesStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return defaultValue;
}

bool PreferencesStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PreferencesStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_.insert(key);
}

void PreferencesStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_.insert(key);
}

void PreferencesStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  dirty_.insert(key);
}

bool PreferencesStore::Commit() {
  if (dirty_.empty()) return true;
  if (!persistent()) {
    dirty_.clear();
    return false;
  }
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO preferences (key, int_value, text_value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET int_value = ?2, text_value = ?3;",
                            -1, &upsert, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM preferences WHERE key = ?1;", -1, &remove, nullptr);
  for (auto key = dirty_.begin(); rc == SQLITE_OK && key != dirty_.end(); ++key) {
    auto it = values_.find(*key);
    sqlite3_stmt* statement = it == values_.end() ? remove : upsert;
    // A reset after a completed step reports nothing new; a failed step stops the loop first.
    sqlite3_reset(statement);
    rc = sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && it != values_.end()) {
      if (auto* i = std::get_if<int>(&it->second)) {
        rc = sqlite3_bind_int64(statement, 2, *i);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(statement, 3);
      } else {
        const auto& text = std::get<std::string>(it->second);
        rc = sqlite3_bind_null(statement, 2);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
  }
  std::string failure = rc == SQLITE_OK ? "" : sqlite3_errmsg(db_);
  for (sqlite3_stmt* statement : {upsert, remove})
    if (int finalized = sqlite3_finalize(statement); rc == SQLITE_OK && finalized != SQLITE_OK) {
      rc = finalized;
      failure = sqlite3_errstr(rc);
    }
  if (rc == SQLITE_OK && (rc = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr)) != SQLITE_OK)
    failure = sqlite3_errmsg(db_);
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    if (!commitFailureLogged_)
      Log::Error("Preferences could not be saved to " + file_.string() + " (" + failure + "); trying again");
    commitFailureLogged_ = true;
    return false;  // kept pending: the next frame tries again
  }
  dirty_.clear();
  ++commits_;
  commitFailureLogged_ = false;
  return true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  PreferencesStore* store = Installed();
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  PreferencesStore* store = Installed();
  return store ? store->GetString(key, defaultValue) : defaultValue;
}
bool PlayerPrefs::HasKey(const std::string& key) {
  PreferencesStore* store = Installed();
  return store && store->HasKey(key);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
  if (PreferencesStore* store = Installed()) store->SetInt(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  if (PreferencesStore* store = Installed()) store->SetString(key, value);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
  if (PreferencesStore* store = Installed()) store->DeleteKey(key);
}
void PlayerPrefs::Save() {
  if (PreferencesStore* store = Installed()) store->Commit();
}

}  // namespace vz
