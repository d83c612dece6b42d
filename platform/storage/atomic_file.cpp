#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <string>

namespace vz {
namespace {

// A name no one can guess ahead, so no one can have put a file or link there first.
std::string RandomSuffix() {
  unsigned char random[6];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    static unsigned counter = 0;  // no entropy to be had: still unique within this process
    for (unsigned char& r : random) r = static_cast<unsigned char>(::getpid() + ++counter * 131);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string suffix;
  for (unsigned char r : random) suffix += {kDigits[r >> 4], kDigits[r & 15]};
  return suffix;
}

// Creates a new, empty file beside the target; O_EXCL refuses anything already there, links included.
int CreateTemporaryBeside(const std::filesystem::path& path, mode_t mode, std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = path;
    temp += ".tmp-" + RandomSuffix();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// `privateMode`: 0600 whatever stands there; otherwise the target's own bits, or 0644 for a new one.
bool WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::error_code* error,
                     bool privateMode) {
  // Keeps the cause before the clean-up can overwrite errno.
  auto fail = [error] {
    if (error) *error = std::error_code(errno, std::generic_category());
    return false;
  };
  struct stat target;
  const bool keepMode = !privateMode && ::lstat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
  // Made private first when replacing a file, so its content is never readable to more people
  // than the file it replaces allowed.
  std::filesystem::path temp;
  int fd = CreateTemporaryBeside(path, keepMode || privateMode ? 0600 : 0644, temp);
  if (fd < 0) return fail();
  bool ok = (!keepMode || ::fchmod(fd, target.st_mode & 0777) == 0 || fail()) && (WriteAll(fd, bytes) || fail()) &&
            (::fsync(fd) == 0 || fail());
  ok = (::close(fd) == 0 || fail()) && ok;
  ok = ok && (std::rename(temp.c_str(), path.c_str()) == 0 || fail());
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::error_code* error) {
  return WriteAtomically(path, bytes, error, false);
}

bool WritePrivateFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                std::error_code* error) {
  return WriteAtomically(path, bytes, error, true);
}

std::string_view Describe(ReadProblem problem) {
  switch (problem) {
    case ReadProblem::None: return "readable";
    case ReadProblem::Missing: return "missing";
    case ReadProblem::NotRegularFile: return "not a regular file";
    case ReadProblem::TooLarge: return "too large";
    case ReadProblem::Failed: return "unreadable";
  }
  return "unreadable";
}

namespace {

// The file's bytes up to maxBytes. Without `cut`, a longer file is refused (TooLarge); with it,
// the first maxBytes are given and *cut says whether more followed.
std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path, std::size_t maxBytes, Links links,
                                              ReadProblem* problem, bool* cut) {
  auto fail = [&](ReadProblem why) -> std::optional<std::vector<std::uint8_t>> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return fail(ReadProblem::Missing);  // nothing stands there
    return fail(errno == ELOOP || errno == ENXIO ? ReadProblem::NotRegularFile : ReadProblem::Failed);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info;
  if (::fstat(fd, &info) != 0) return fail(ReadProblem::Failed);
  if (!S_ISREG(info.st_mode)) return fail(ReadProblem::NotRegularFile);
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (!cut && size > maxBytes) return fail(ReadProblem::TooLarge);

  // The size is only a hint (the file may grow while it is read, and some report 0): the read
  // itself stops one byte past the limit.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes)) + 1);
  std::size_t have = 0;
  while (have <= maxBytes) {
    if (have == bytes.size()) bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 8192)));
    ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ReadProblem::Failed);
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes && !cut) return fail(ReadProblem::TooLarge);
  if (cut) *cut = have > maxBytes;
  bytes.resize(std::min(have, maxBytes));
  if (problem) *problem = ReadProblem::None;
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                       Links links, ReadProblem* problem) {
  return Read(path, maxBytes, links, problem, nullptr);
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes,
                                                       bool& cut, Links links, ReadProblem* problem) {
  return Read(path, maxBytes, links, problem, &cut);
}

FileKind KindOfFile(const std::filesystem::path& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
  return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

}  // namespace vz
