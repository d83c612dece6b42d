#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace vz {

// The key-value preferences store: integers and texts under plain text keys, in a SQLite
// database. Reads come from memory; the changes of a frame are committed together in one
// transaction at the end of the frame, so a crash leaves either all of them or none.
class PreferencesStore {
 public:
  // Opens (or creates) the database; on failure the store works in memory and logs one error.
  explicit PreferencesStore(const std::filesystem::path& file);
  ~PreferencesStore();  // commits what is pending
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);

  // Writes the pending changes in one transaction; true when they are on disk (or none were pending).
  bool Commit();
  bool HasPendingChanges() const { return !dirty_.empty(); }
  bool persistent() const { return db_ != nullptr; }
  // How many transactions were committed, for tests of the batching.
  int commitCount() const { return commits_; }

 private:
  using Value = std::variant<int, std::string>;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string> dirty_;
  ::sqlite3* db_ = nullptr;
  int commits_ = 0;
};

// The installed store (Service<PreferencesStore>), as components reach it: without one, reads
// give their defaults and writes go nowhere.
class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void Save();
};

}  // namespace vz
