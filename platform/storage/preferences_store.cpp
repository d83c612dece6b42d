#include "platform/storage/preferences_store.h"

#include <sqlite3.h>

#include "platform/engine/log.h"
#include "platform/engine/service.h"

namespace vz {
namespace {

bool Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log::Error(std::string("Preferences store: ") + (message ? message : "unknown error"));
  sqlite3_free(message);
  return false;
}

PreferencesStore* Installed() { return Service<PreferencesStore>::Get(); }

}  // namespace

PreferencesStore::PreferencesStore(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    Log::Error("Preferences store could not be opened at " + file.string() + ": " +
               (db_ ? sqlite3_errmsg(db_) : "out of memory") + "; preferences will not be kept");
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, 2000);
  if (!Exec(db_, "PRAGMA journal_mode=WAL;") || !Exec(db_, "PRAGMA synchronous=NORMAL;") ||
      !Exec(db_,
            "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value "
            "TEXT);")) {
    sqlite3_close(db_);
    db_ = nullptr;
    Log::Error("Preferences store at " + file.string() + " is unusable; preferences will not be kept");
    return;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM preferences;", -1, &statement, nullptr) !=
      SQLITE_OK) {
    Log::Error(std::string("Preferences store: ") + sqlite3_errmsg(db_));
    return;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(statement, 0);
    if (!key) continue;
    if (sqlite3_column_type(statement, 2) != SQLITE_NULL) {
      const unsigned char* text = sqlite3_column_text(statement, 2);
      int bytes = sqlite3_column_bytes(statement, 2);
      values_[reinterpret_cast<const char*>(key)] =
          std::string(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                      static_cast<std::size_t>(bytes));
    } else {
      values_[reinterpret_cast<const char*>(key)] = static_cast<int>(sqlite3_column_int64(statement, 1));
    }
  }
  sqlite3_finalize(statement);
}

PreferencesStore::~PreferencesStore() {
  Commit();
  if (db_) sqlite3_close(db_);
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
  if (!db_) {
    dirty_.clear();
    return false;
  }
  if (!Exec(db_, "BEGIN IMMEDIATE;")) return false;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  bool ok = sqlite3_prepare_v2(db_,
                               "INSERT INTO preferences (key, int_value, text_value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET int_value = ?2, text_value = ?3;",
                               -1, &upsert, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db_, "DELETE FROM preferences WHERE key = ?1;", -1, &remove, nullptr) == SQLITE_OK;
  for (const auto& key : dirty_) {
    if (!ok) break;
    auto it = values_.find(key);
    sqlite3_stmt* statement = it == values_.end() ? remove : upsert;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it != values_.end()) {
      if (auto* i = std::get_if<int>(&it->second)) {
        sqlite3_bind_int64(statement, 2, *i);
        sqlite3_bind_null(statement, 3);
      } else {
        const auto& text = std::get<std::string>(it->second);
        sqlite3_bind_null(statement, 2);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
    ok = sqlite3_step(statement) == SQLITE_DONE;
  }
  if (!ok) Log::Error(std::string("Preferences store: ") + sqlite3_errmsg(db_));
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  if (!ok || !Exec(db_, "COMMIT;")) {
    Exec(db_, "ROLLBACK;");
    return false;  // kept dirty: the next frame tries again
  }
  dirty_.clear();
  ++commits_;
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
