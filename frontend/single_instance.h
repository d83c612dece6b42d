#pragma once

#include <filesystem>
#include <iosfwd>

#include "frontend/raise_channel.h"
#include "platform/storage/data_folder_lock.h"

namespace vz {

// One running app per data folder. The first start holds the folder's lock for its whole run;
// a later start asks it to come to the front and ends without touching the folder.
class SingleInstance {
 public:
  // True when this process may run on the folder. False when another one runs there: it has been
  // asked to come to the front and `err` has the one line that says so. A folder that cannot be
  // locked (not writable) is run on all the same, with an error logged.
  bool Claim(const std::filesystem::path& dataDir, bool listenForRaise, std::ostream& err);
  // Requests to come to the front since the last call; a window run asks once a frame.
  int TakeRaiseRequests() { return channel_.TakeRequests(); }

 private:
  DataFolderLock lock_;
  RaiseChannel channel_;
};

}  // namespace vz
