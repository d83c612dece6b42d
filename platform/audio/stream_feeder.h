#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vz {

class AudioStream;

// The decoder thread of the device backend: opens each new stream at once and keeps the ring of
// every playing stream full. It decodes a chunk of each stream in turn, so a new play is never
// behind another's long top-up: a tap's stream must be open and flowing before the clip's kept
// start has played. The audio callback may not signal it (that could lock), so while streams
// play it looks every few milliseconds, far inside the second or so that each ring holds.
class StreamFeeder {
 public:
  StreamFeeder();
  ~StreamFeeder();  // joins the thread
  StreamFeeder(const StreamFeeder&) = delete;
  StreamFeeder& operator=(const StreamFeeder&) = delete;

  // Main thread. The feeder lets go of a stream once it is cancelled; one it has already is kept once.
  void Add(std::shared_ptr<AudioStream> stream);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<AudioStream>> streams_;
  std::atomic<bool> added_{false};
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace vz
