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
//
// Opening checks every result and ends in one of the conditions below, each but Ok with one line
// in the log. Only a regular file (or none yet) is opened, with its journal files: SQLite would
// block on a FIFO and write through a link.
class PreferencesStore {
 public:
  enum class Access { ReadWrite, ReadOnly };  // ReadOnly changes nothing on disk (the tools)
  enum class Condition {
    Ok,           // read; changes are kept (with ReadOnly access: read)
    ReadOnly,     // read, but the file cannot be written: changes last until the store ends
    Recovered,    // was damaged or no regular file: kept aside as "<name>.unreadable", a fresh store
    Damaged,      // (ReadOnly access) damaged or no regular file: nothing read, nothing moved
    Locked,       // another process held it longer than the busy timeout: nothing read, in memory
    Unavailable,  // could not be opened at all (no folder, no permission): in memory
  };
  static constexpr int kBusyTimeoutMs = 2000;

  PreferencesStore(const std::filesystem::path& file, Access access = Access::ReadWrite,
                   int busyTimeoutMs = kBusyTimeoutMs);
  ~PreferencesStore();  // commits what is pending  NOLINT(bugprone-exception-escape): see the .cpp
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);

  // Writes the pending changes in one transaction; true when they are on disk (or none were
  // pending). A failure keeps them pending for the next call and is logged once until one succeeds.
  // A busy database fails at once, so that a frame never waits for another process.
  bool Commit();
  bool HasPendingChanges() const { return !dirty_.empty(); }
  bool persistent() const { return db_ != nullptr && !readOnly_; }
  Condition condition() const { return condition_; }
  // The line logged for a condition other than Ok, for the tools to print.
  const std::string& conditionText() const { return conditionText_; }
  // How many transactions were committed, for tests of the batching.
  int commitCount() const { return commits_; }

 private:
  using Value = std::variant<int, std::string>;
  int Open(int busyTimeoutMs);
  int ReadAll();
  void Close();
  bool MoveAside();
  void Report(Condition condition, std::string text);

  std::filesystem::path file_;
  Access access_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string> dirty_;
  ::sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  Condition condition_ = Condition::Ok;
  std::string conditionText_;
  std::string openError_;  // why the last Open failed
  bool commitFailureLogged_ = false;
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
