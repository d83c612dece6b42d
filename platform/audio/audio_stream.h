#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/clip_decoder.h"

namespace vz {

class AudioClip;

// One play of a clip beyond its kept start: its own decoder and a ring of decoded frames between
// the decoder (the stream feeder thread, or the simulated device inline) and the mixer. Frames are
// numbered from the start of the play, so the ring's first frame is the first after the clip's
// start, and they keep counting across loops: frame k is frame k mod passLength() of the clip.
// Making one reads nothing; the file is opened by the first Fill, off the main thread on a device.
// The ring is lock-free for the mixer; producers take turns under a mutex.
class AudioStream {
 public:
  static constexpr int64_t kRingFrames = 65536;  // about 1.5 s at 44.1 kHz

  // The play of `clip` at `rate` from frame `from` on (the frames of its start before it come
  // from memory).
  static std::shared_ptr<AudioStream> Create(const AudioClip& clip, int rate, int64_t from);
  ~AudioStream();

  int channels() const { return channels_; }

  // Producer. Decodes until `target` frames have been written since the start of the play, the
  // ring is full, or the file is at its end with no loop wanted. True when it decoded anything.
  bool Fill(int64_t target);
  // Whether the decoder should carry on from the start after the end; set before the mixer is.
  void SetLoopWanted(bool loop) { loopWanted_.store(loop, std::memory_order_release); }
  // The play is over; the feeder drops the stream.
  void Cancel() { cancelled_.store(true, std::memory_order_release); }
  bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
  // Nothing more will ever be written (the file failed, or cannot seek back).
  bool exhausted() const { return finalFrame() >= 0 && written() >= finalFrame(); }

  // Consumer (the mixer).
  int64_t written() const { return written_.load(std::memory_order_acquire); }
  // A frame in [released, written).
  const int16_t* FrameAt(int64_t frame) const { return ring_.get() + (frame & (kRingFrames - 1)) * channels_; }
  // Frames before `frame` are done with; their room goes back to the decoder.
  void Release(int64_t frame) { released_.store(frame, std::memory_order_release); }
  // Frames in one pass through the clip, once the decoder has met its end; -1 before.
  int64_t passLength() const { return passLength_.load(std::memory_order_acquire); }
  // The frame at which the stream stops for good, looping or not; -1 while it can go on.
  int64_t finalFrame() const { return finalFrame_.load(std::memory_order_acquire); }

 private:
  AudioStream() = default;
  bool OpenFile();

  std::string name_;
  std::filesystem::path path_;
  int rate_ = 0;
  int64_t from_ = 0;
  int channels_ = 1;

  std::mutex fillMutex_;
  // Producer only, under the mutex.
  ClipDecoder decoder_;
  bool opened_ = false;
  bool atEnd_ = false;  // the file is at its end, waiting for a loop to be wanted
  std::unique_ptr<int16_t[]> ring_;

  std::atomic<int64_t> written_{0};
  std::atomic<int64_t> released_{0};
  std::atomic<int64_t> passLength_{-1};
  std::atomic<int64_t> finalFrame_{-1};
  std::atomic<bool> loopWanted_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace vz
