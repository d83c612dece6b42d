#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vz {

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::State DataFolderLock::Acquire(const std::filesystem::path& folder, Create create) {
  Release();
  error_.clear();
  const auto file = folder / kFileName;
  // Not through a link, and never blocking on something that is not a plain file. Close-on-exec:
  // a lock is shared by inherited descriptors, and a browser we start must not keep the folder.
  int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create == Create::Yes ? O_CREAT : 0);
  int fd = ::open(file.c_str(), flags, 0600);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return State::Unavailable;
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = file.string() + " is not a plain file";
    ::close(fd);
    return State::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return State::HeldElsewhere;
    error_ = std::strerror(code);
    return State::Unavailable;
  }
  fd_ = fd;
  return State::Held;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

}  // namespace vz
