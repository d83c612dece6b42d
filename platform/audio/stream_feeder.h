#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vz {

class AudioStream;

// The decoder thread of the device backend: keeps the ring of every playing stream full. The
// audio callback may not signal it (that could lock), so while streams play it looks every few
// milliseconds, far inside the second or so that each ring holds.
class StreamFeeder {
 public:
  StreamFeeder();
  ~StreamFeeder();  // joins the thread
  StreamFeeder(const StreamFeeder&) = delete;
  StreamFeeder& operator=(const StreamFeeder&) = delete;

  // Main thread. The feeder lets go of a stream once it is cancelled.
  void Add(std::shared_ptr<AudioStream> stream);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<AudioStream>> streams_;
  bool added_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace vz
