#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace vz {

// A unix socket through which a second start of the app asks the running one to bring its window
// to the front. It lives in $XDG_RUNTIME_DIR, which only this user may enter, under a name made
// from the data folder; where that folder is missing or open to others there is no channel.
class RaiseChannel {
 public:
  RaiseChannel() = default;
  ~RaiseChannel();
  RaiseChannel(const RaiseChannel&) = delete;
  RaiseChannel& operator=(const RaiseChannel&) = delete;

  // Starts listening for the folder's later starts. Call it only while holding the folder's lock:
  // a socket left by a crashed run is replaced.
  bool Listen(const std::filesystem::path& dataDir);
  // Requests received since the last call, from this user's processes; never waits.
  int TakeRequests();

  // Asks the app running on the folder to come to the front; false when nobody listens.
  static bool Request(const std::filesystem::path& dataDir);
  static std::optional<std::filesystem::path> SocketPath(const std::filesystem::path& dataDir);

 private:
  struct Pending {
    int fd;
    int polls;
  };
  int listener_ = -1;
  std::filesystem::path path_;
  std::vector<Pending> pending_;
};

}  // namespace vz
