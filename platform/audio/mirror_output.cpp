/*
 * Plays pushed stereo frames on a second SDL device, by way of a ring that Push fills and SDL's
 * audio callback empties. No lock is taken: while the device runs, Push alone moves `written` and
 * the callback alone moves `read`, which holds only if one thread at a time pushes. Their
 * difference is what is queued.
 */
#include "platform/audio/mirror_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace vz {
namespace {
constexpr int64_t kRingFrames = 16384;
constexpr int64_t kMostBehindFrames = 4096;  // about 90 ms at 44.1 kHz: more is skipped
}  // namespace

struct MirrorOutput::Impl {
  SDL_AudioDeviceID device = 0;
  // Whether this object holds a reference on SDL's audio subsystem; it is kept across Close and
  // given back in the destructor.
  bool subsystem = false;
  std::vector<float> ring = std::vector<float>(kRingFrames * 2);
  std::atomic<int64_t> written{0};  // frames, ever
  std::atomic<int64_t> read{0};
  std::atomic<float> volume{1};

  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int64_t frames = bytes / static_cast<int>(2 * sizeof(float));
    // Pairs with the release in Push, so the samples of every frame counted here are visible.
    const int64_t w = self->written.load(std::memory_order_acquire);
    int64_t r = self->read.load(std::memory_order_relaxed);
    // Drops the oldest frames when this device falls behind: with w = 10000 and r = 2000, reading
    // resumes at 5904.
    if (w - r > kMostBehindFrames) r = w - kMostBehindFrames;
    const int64_t n = std::min(frames, w - r);
    const float gain = self->volume.load(std::memory_order_relaxed);
    for (int64_t i = 0; i < n; ++i) {
      const int64_t at = ((r + i) % kRingFrames) * 2;
      out[i * 2] = self->ring[static_cast<std::size_t>(at)] * gain;
      out[i * 2 + 1] = self->ring[static_cast<std::size_t>(at) + 1] * gain;
    }
    // Silence for whatever the ring could not supply; SDL's buffer must be filled completely.
    std::fill(out + n * 2, out + frames * 2, 0.0f);
    // Stored after the copy, since it allows Push to overwrite those frames.
    self->read.store(r + n, std::memory_order_release);
  }
};

MirrorOutput::MirrorOutput() : impl_(std::make_unique<Impl>()) {}

MirrorOutput::~MirrorOutput() {
  Close();
  if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MirrorOutput::Open(const std::string& deviceName, int sampleRate, std::string& error) {
  // Ends the old callback first, so `read` can be moved below without competing with it.
  Close();
  if (!impl_->subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    impl_->subsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  SDL_AudioSpec obtained{};
  // No changes are allowed (the last 0), so SDL converts as needed and the callback can count on
  // stereo floats.
  impl_->device = SDL_OpenAudioDevice(deviceName.c_str(), 0, &want, &obtained, 0);
  if (impl_->device == 0) {
    error = SDL_GetError();
    return false;
  }
  // What was pushed before is old news.
  impl_->read.store(impl_->written.load(std::memory_order_acquire), std::memory_order_release);
  // SDL opens devices paused; the callback starts only here, after `read` has been set.
  SDL_PauseAudioDevice(impl_->device, 0);
  return true;
}

void MirrorOutput::Close() {
  if (impl_->device) SDL_CloseAudioDevice(impl_->device);
  impl_->device = 0;
}

bool MirrorOutput::isOpen() const { return impl_->device != 0; }

void MirrorOutput::SetVolume(float volume) { impl_->volume.store(std::clamp(volume, 0.0f, 1.0f)); }

void MirrorOutput::Push(const float* samples, int frames) {
  const int64_t w = impl_->written.load(std::memory_order_relaxed);
  const int64_t r = impl_->read.load(std::memory_order_acquire);
  // Frames that do not fit are dropped instead of waiting: with 16000 queued, 384 of 512 are
  // taken. With no device open the ring simply fills up.
  const int64_t n = std::min<int64_t>(frames, kRingFrames - (w - r));
  for (int64_t i = 0; i < n; ++i) {
    const int64_t at = ((w + i) % kRingFrames) * 2;
    impl_->ring[static_cast<std::size_t>(at)] = samples[i * 2];
    impl_->ring[static_cast<std::size_t>(at) + 1] = samples[i * 2 + 1];
  }
  // Published last, so the callback never reads a frame still being written.
  impl_->written.store(w + n, std::memory_order_release);
}

}  // namespace vz
