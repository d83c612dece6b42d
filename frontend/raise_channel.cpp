/*
 * Passes a short "raise" message between two processes of the same user over a Unix stream socket.
 * Both ends derive the socket's path from the data folder through SocketPath, so no name has to be
 * exchanged. Listen binds that path; TakeRequests, meant to be polled, then accepts callers, keeps
 * the silent ones in pending_ and counts the complete messages. Request is the calling side, and
 * each end checks the other's user id.
 */
#include "frontend/raise_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace vz {
namespace {

constexpr std::string_view kMessage = "raise\n";
constexpr std::size_t kMaxPending = 4;
constexpr int kMaxPolls = 120;  // a caller that connects and says nothing is dropped after this

// The runtime folder as the XDG rules promise it: ours alone. Anything else could be a place
// another user has prepared.
std::optional<std::filesystem::path> PrivateRuntimeDir() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (!dir || dir[0] != '/') return std::nullopt;
  struct stat info{};
  // lstat does not follow links, so a symlink fails the directory test. Any group or other
  // permission bit rejects the folder: 0700 passes, while 0750 leaves 050 and fails.
  if (::lstat(dir, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
    return std::nullopt;
  return std::filesystem::path(dir);
}

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

bool Address(const std::filesystem::path& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // The strict bound keeps at least one byte of the zeroed sun_path as the terminator.
  if (path.native().size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  return true;
}

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

}  // namespace

std::optional<std::filesystem::path> RaiseChannel::SocketPath(const std::filesystem::path& dataDir) {
  auto runtime = PrivateRuntimeDir();
  if (!runtime) return std::nullopt;
  std::error_code error;
  // Relative and linked spellings of one folder must hash alike, or two starts would miss each
  // other.
  auto folder = std::filesystem::weakly_canonical(std::filesystem::absolute(dataDir, error), error);
  if (error) return std::nullopt;
  char name[40];
  std::snprintf(name, sizeof name, "voskozarn-%016llx.sock",
                static_cast<unsigned long long>(Fnv1a(folder.native())));
  auto path = *runtime / name;
  sockaddr_un address;
  if (!Address(path, address)) return std::nullopt;
  return path;
}

RaiseChannel::~RaiseChannel() {
  for (const auto& p : pending_) ::close(p.fd);
  // An instance that never listened must not unlink a socket another process may be using.
  if (listener_ >= 0) {
    ::close(listener_);
    ::unlink(path_.c_str());
  }
}

bool RaiseChannel::Listen(const std::filesystem::path& dataDir) {
  auto path = SocketPath(dataDir);
  sockaddr_un address;
  if (listener_ >= 0 || !path || !Address(*path, address)) return false;
  struct stat info{};
  // bind fails on a path that already exists, so a leftover socket has to go first.
  if (::lstat(path->c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode)) return false;  // not ours to remove
    ::unlink(path->c_str());
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return false;
  }
  listener_ = fd;
  path_ = *path;
  return true;
}

int RaiseChannel::TakeRequests() {
  if (listener_ < 0) return 0;
  // Callers beyond the limit wait in the listen backlog until a slot frees.
  while (pending_.size() < kMaxPending) {
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    if (SameUser(fd))
      pending_.push_back({fd, 0});
    else
      ::close(fd);
  }
  int requests = 0;
  for (std::size_t i = 0; i < pending_.size();) {
    char buffer[16];
    ssize_t n = ::recv(pending_[i].fd, buffer, sizeof buffer, 0);
    // The count grows only when nothing has arrived yet; the 120th empty poll drops the caller.
    bool waiting = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ++pending_[i].polls < kMaxPolls;
    if (waiting) {
      ++i;
      continue;
    }
    // One read decides: it must hold exactly the message. A caller that closed without sending
    // gives n = 0 and is not counted.
    if (n >= 0 && std::string_view(buffer, static_cast<std::size_t>(n)) == kMessage) ++requests;
    ::close(pending_[i].fd);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return requests;
}

bool RaiseChannel::Request(const std::filesystem::path& dataDir) {
  auto path = SocketPath(dataDir);
  sockaddr_un address;
  if (!path || !Address(*path, address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // True means the kernel took the message, not that the listener has read it. MSG_NOSIGNAL makes
  // a closed peer a failed send instead of a SIGPIPE.
  bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && SameUser(fd) &&
              ::send(fd, kMessage.data(), kMessage.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(kMessage.size());
  ::close(fd);
  return sent;
}

}  // namespace vz
