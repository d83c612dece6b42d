#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vz {

class AudioClip;
class MediaFile;

// Decodes one video into a small queue of frames ahead of what is shown: on a thread of its own, or
// (deterministic runs) only when the player pumps it, a bounded number of frames per call, so the
// same script shows the same frames on any machine. First the file is opened and its sound decoded
// into a clip; then frames follow, pass after pass while looping is wanted. The consumer (the
// player, on the main thread) takes frames from the front.
class VideoFeed {
 public:
  static constexpr std::size_t kQueueFrames = 4;

  struct Item {
    int pass = 0;         // 0 for the first time through the file, counting up while looping
    bool end = false;     // no picture: the pass ends at `seconds`
    bool last = false;    // an end after which nothing more is decoded until a Restart
    double seconds = 0;   // when the frame is due within its pass
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
  };
  enum class State { Opening, Ready, Failed };

  VideoFeed(std::filesystem::path path, std::string name, bool threaded);
  ~VideoFeed();
  VideoFeed(const VideoFeed&) = delete;
  VideoFeed& operator=(const VideoFeed&) = delete;

  State state() const;
  std::string error() const;  // why it failed
  // Once Ready: the video's sound (null for a silent video).
  std::shared_ptr<AudioClip> sound() const;

  // Read when a pass ends: whether the file is decoded again from the start.
  void SetLoop(bool loop);
  // From the first frame again, as pass 0; what is queued is dropped.
  void Restart();

  // Without a thread, decodes up to `budget` steps (opening, then a frame each) while the queue has
  // room; with one, does nothing.
  void Pump(int budget);
  // The oldest queued item, or null. The item stays valid until PopFront.
  Item* Front();
  // Drops the front item; its pixel storage is kept for later frames. `reuse`, when given, swaps
  // its storage in (a frame buffer the consumer no longer needs).
  void PopFront(std::vector<std::uint32_t>* reuse = nullptr);

 private:
  // One step of work: open, or decode one frame (or meet a pass end). False when there is nothing
  // to do for now (the queue is full, the end is queued, or it failed).
  bool Step(std::unique_lock<std::mutex>& lock);
  // Back to the file's first frame, outside the lock; false (and Failed) when it cannot seek.
  bool Rewind(std::unique_lock<std::mutex>& lock);
  void Run();

  const std::filesystem::path path_;
  const std::string name_;
  std::unique_ptr<MediaFile> file_;  // touched only by the decoding side

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  State state_ = State::Opening;
  std::string error_;
  std::shared_ptr<AudioClip> sound_;
  bool loop_ = false;
  bool rewind_ = false;      // Restart asked for; the decoding side goes back to the start
  bool endQueued_ = false;   // the last pass has ended; nothing more until a Restart
  bool quit_ = false;
  int pass_ = 0;             // the pass being decoded
  int framesInPass_ = 0;
  double lastSeconds_ = 0;   // the time of the pass's latest frame
  std::uint64_t generation_ = 0;  // moves with Restart, so a frame decoded before it is dropped
  std::deque<Item> queue_;
  std::vector<std::vector<std::uint32_t>> spare_;
  std::thread thread_;
};

}  // namespace vz
