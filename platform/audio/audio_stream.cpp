#include "platform/audio/audio_stream.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"

namespace vz {

static_assert((AudioStream::kRingFrames & (AudioStream::kRingFrames - 1)) == 0, "the ring size is a power of two");

AudioStream::~AudioStream() = default;

std::shared_ptr<AudioStream> AudioStream::Open(const AudioClip& clip, std::string* error) {
  std::shared_ptr<AudioStream> stream(new AudioStream());
  if (!stream->file_.Open(clip.path())) {
    if (error) *error = stream->file_.error();
    return nullptr;
  }
  stream->channels_ = stream->file_.channels();
  stream->sampleRate_ = stream->file_.sampleRate();
  stream->ring_ = std::make_unique<int16_t[]>(kRingFrames * stream->channels_);
  return stream;
}

bool AudioStream::Fill(int64_t target) {
  std::lock_guard lock(fillMutex_);
  constexpr int64_t kChunk = 4096;
  bool any = false;
  int64_t written = written_.load(std::memory_order_relaxed);
  while (written < target && finalFrame_.load(std::memory_order_relaxed) < 0) {
    if (atEnd_) {
      if (!loopWanted_.load(std::memory_order_acquire)) break;
      if (!file_.Rewind()) {
        finalFrame_.store(written, std::memory_order_release);
        break;
      }
      atEnd_ = false;
    }
    int64_t room = kRingFrames - (written - released_.load(std::memory_order_acquire));
    if (room <= 0) break;
    int64_t offset = written & (kRingFrames - 1);
    int64_t n = std::min({room, kChunk, kRingFrames - offset, target - written});
    int64_t got = file_.Read(ring_.get() + offset * channels_, n);
    if (got > 0) {
      written += got;
      written_.store(written, std::memory_order_release);
      any = true;
      continue;
    }
    // The end of the file, or a decoding error, which ends the sound the same way.
    if (passLength_.load(std::memory_order_relaxed) < 0) {
      if (written == 0) {
        finalFrame_.store(0, std::memory_order_release);
        break;
      }
      // Published before any frame of the next pass, so the mixer knows where the pass ends.
      passLength_.store(written, std::memory_order_release);
    }
    atEnd_ = true;
  }
  return any;
}

}  // namespace vz
