/*
 * Reads a whole file into memory with a hard size limit, giving nothing on any failure.
 */
#include "backend/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vz::backend {

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info;
  // Examines the opened descriptor, so the file checked is the file read, even if the path is
  // replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return std::nullopt;

  // The size is a hint only (the file may grow while it is read): the read stops past the limit.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t have = 0;
  while (have <= maxBytes) {
    // The spare byte lets a 10-byte file fit a buffer of 11, and the next read reports the end
    // without growing. Growth stops at maxBytes + 1, enough to detect a file that is too large.
    if (have == bytes.size()) bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
    ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes) return std::nullopt;
  bytes.resize(have);
  return bytes;
}

}  // namespace vz::backend
