/*
 * Decides whether this process may run on a data folder by trying to take its lock, and asks the
 * running process to raise its window when the lock is held elsewhere.
 */
#include "frontend/single_instance.h"

#include <ostream>
#include <system_error>

#include "frontend/app_version.h"
#include "platform/engine/log.h"

namespace vz {

bool SingleInstance::Claim(const std::filesystem::path& dataDir, bool listenForRaise, std::ostream& err) {
  std::error_code ignored;  // a folder that cannot be made is reported when the run opens it
  std::filesystem::create_directories(dataDir, ignored);
  switch (lock_.Acquire(dataDir)) {
    case DataFolderLock::State::Held:
      // Listening starts only once the lock is held; the unlocked run below goes ahead without it.
      if (listenForRaise) channel_.Listen(dataDir);
      return true;
    case DataFolderLock::State::Unavailable:
      Log::Error("The data folder " + dataDir.string() + " cannot be locked (" + lock_.error() +
                 "); a second start on it would not be noticed");
      return true;
    case DataFolderLock::State::HeldElsewhere:
      break;
  }
  // The result only changes the message; the claim fails either way.
  bool raised = RaiseChannel::Request(dataDir);
  err << "voskozarn: " << kAppName << " is already running on the data folder " << dataDir.string()
      << (raised ? "; its window was asked to come to the front" : "") << "\n";
  return false;
}

}  // namespace vz
