#include "platform/audio/audio_stream.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/engine/log.h"

namespace vz {

static_assert((AudioStream::kRingFrames & (AudioStream::kRingFrames - 1)) == 0, "the ring size is a power of two");

AudioStream::~AudioStream() = default;

std::shared_ptr<AudioStream> AudioStream::Create(const AudioClip& clip, int rate, int64_t from) {
  std::shared_ptr<AudioStream> stream(new AudioStream());
  stream->name_ = clip.name();
  stream->path_ = clip.path();
  stream->rate_ = rate;
  stream->from_ = from;
  stream->channels_ = clip.channels();
  stream->written_.store(from, std::memory_order_relaxed);
  stream->released_.store(from, std::memory_order_relaxed);
  return stream;
}

// Opens the file and decodes past the frames the clip keeps in memory, which this stream's
// decoder reproduces exactly (same decoder, same converter), so the play goes on seamlessly.
bool AudioStream::OpenFile() {
  opened_ = true;
  if (!decoder_.Open(path_, rate_) || decoder_.channels() != channels_) {
    Log::Error("Unable to stream audio clip " + name_ + " (" +
               (decoder_.error().empty() ? "the file changed" : decoder_.error()) + ")");
    return false;
  }
  if (decoder_.Skip(from_) < from_) {
    // The file is shorter than its start now: the play ends with what is in memory.
    passLength_.store(from_, std::memory_order_release);
    atEnd_ = true;
    return true;
  }
  ring_ = std::make_unique<int16_t[]>(kRingFrames * channels_);
  return true;
}

bool AudioStream::Fill(int64_t target) {
  std::lock_guard lock(fillMutex_);
  if (!opened_ && !OpenFile()) finalFrame_.store(from_, std::memory_order_release);
  constexpr int64_t kChunk = 4096;
  bool any = false;
  int64_t written = written_.load(std::memory_order_relaxed);
  while (written < target && finalFrame_.load(std::memory_order_relaxed) < 0) {
    if (atEnd_) {
      if (!loopWanted_.load(std::memory_order_acquire)) break;
      if (!ring_) ring_ = std::make_unique<int16_t[]>(kRingFrames * channels_);
      if (!decoder_.Rewind()) {
        finalFrame_.store(written, std::memory_order_release);
        break;
      }
      atEnd_ = false;
    }
    int64_t room = kRingFrames - (written - released_.load(std::memory_order_acquire));
    if (room <= 0) break;
    int64_t offset = written & (kRingFrames - 1);
    int64_t n = std::min({room, kChunk, kRingFrames - offset, target - written});
    int64_t got = decoder_.Read(ring_.get() + offset * channels_, n);
    if (got > 0) {
      written += got;
      written_.store(written, std::memory_order_release);
      any = true;
      continue;
    }
    // The end of the file, or a decoding error, which ends the sound the same way.
    if (passLength_.load(std::memory_order_relaxed) < 0) {
      // Published before any frame of the next pass, so the mixer knows where the pass ends.
      passLength_.store(written, std::memory_order_release);
    }
    atEnd_ = true;
  }
  return any;
}

}  // namespace vz
