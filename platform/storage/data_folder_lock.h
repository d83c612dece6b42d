#pragma once

#include <filesystem>
#include <string>

namespace vz {

// An advisory lock on a data folder, so that one process at a time writes its files: flock(2) on
// "voskozarn.lock" inside it. The kernel drops the lock when its holder ends, however it ends, so
// a crash cannot leave the folder locked; the file itself stays and means nothing alone.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "voskozarn.lock";
  enum class State { Held, HeldElsewhere, Unavailable };
  enum class Create { Yes, No };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock without waiting. Unavailable when the lock file cannot be opened (with
  // Create::No also when there is none: no app has locked that folder) or the system has no locks.
  State Acquire(const std::filesystem::path& folder, Create create = Create::Yes);
  void Release();
  bool held() const { return fd_ >= 0; }
  // Why the last Acquire gave Unavailable.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace vz
