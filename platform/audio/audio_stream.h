#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/sound_file.h"

namespace vz {

class AudioClip;

// One play of a long clip: its own open file and a ring of decoded frames between the decoder
// (the stream feeder thread, or the simulated device inline) and the mixer. Frames are numbered
// from the start of the play and keep counting across loops: frame k is frame k mod passLength()
// of the file. The ring is lock-free for the mixer; producers take turns under a mutex.
class AudioStream {
 public:
  static constexpr int64_t kRingFrames = 65536;  // about 1.4 s at 48 kHz

  // Opens the clip's file; null with `error` set when it cannot.
  static std::shared_ptr<AudioStream> Open(const AudioClip& clip, std::string* error);
  ~AudioStream();

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }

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
  // Frames in one pass through the file, once the decoder has met its end; -1 before.
  int64_t passLength() const { return passLength_.load(std::memory_order_acquire); }
  // The frame at which the stream stops for good, looping or not; -1 while it can go on.
  int64_t finalFrame() const { return finalFrame_.load(std::memory_order_acquire); }

 private:
  AudioStream() = default;

  SoundFile file_;
  int channels_ = 1;
  int sampleRate_ = 0;
  std::unique_ptr<int16_t[]> ring_;

  std::mutex fillMutex_;
  bool atEnd_ = false;  // producer only: the file is at its end, waiting for a loop to be wanted

  std::atomic<int64_t> written_{0};
  std::atomic<int64_t> released_{0};
  std::atomic<int64_t> passLength_{-1};
  std::atomic<int64_t> finalFrame_{-1};
  std::atomic<bool> loopWanted_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace vz
