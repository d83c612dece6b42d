/*
 * Plays the mixer through an SDL output device. SDL's audio thread calls back for each buffer,
 * which the mixer renders and which is then also handed to the mirror, if one is set. Open leaves
 * the device paused, and Start gives it the mixer and lets it run. Device changes arrive through
 * an event watch that only sets atomic flags, which the owner collects with TakeAdded and
 * TakeRemoved.
 */
#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>

#include <atomic>

#include "platform/audio/mirror_output.h"
#include "platform/audio/mixer.h"

namespace vz {

struct SdlAudioDevice::Impl {
  SDL_AudioDeviceID device = 0;
  // Also tells that the event watch is installed, since the two are set up and taken down
  // together.
  bool subsystem = false;
  SDL_AudioSpec obtained{};  // the format the device actually opened with
  std::string name;
  Mixer* mixer = nullptr;
  // Not owned. Atomic because it can be changed while the callback is running.
  std::atomic<MirrorOutput*> mirror{nullptr};
  // Raised by the watch on SDL's threads (the audio thread reports its device lost, a hotplug
  // thread a new one); read on the main thread.
  std::atomic<SDL_AudioDeviceID> watched{0};
  std::atomic<bool> added{false};
  std::atomic<bool> removed{false};

  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    // A frame is two floats, 8 bytes, so 8192 bytes make 1024 frames.
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (self->mixer)
      self->mixer->Render(out, frames, false);
    else
      SDL_memset(stream, 0, bytes);
    // Comes after rendering, so the mirror gets the finished mix, limiter included, or the silence
    // written when there is no mixer.
    if (MirrorOutput* mirror = self->mirror.load(std::memory_order_acquire)) mirror->Push(out, frames);
  }

  // Runs where SDL raises the event, so it only raises flags; input devices are no concern.
  static int Watch(void* user, SDL_Event* event) {
    auto* self = static_cast<Impl*>(user);
    // An added event carries a device index and a removed one the id of an opened device, so only
    // the latter can be compared with the watched id.
    if (event->type == SDL_AUDIODEVICEADDED && !event->adevice.iscapture) {
      self->added.store(true, std::memory_order_release);
    } else if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture &&
               event->adevice.which == self->watched.load(std::memory_order_acquire) && event->adevice.which != 0) {
      self->removed.store(true, std::memory_order_release);
    }
    return 1;
  }
};

SdlAudioDevice::SdlAudioDevice() : impl_(std::make_unique<Impl>()) {}

SdlAudioDevice::~SdlAudioDevice() {
  // The device goes first, which ends the callbacks; then the watch, which points at impl_, has to
  // be removed before impl_ is destroyed.
  Close();
  if (impl_->subsystem) {
    SDL_DelEventWatch(&Impl::Watch, impl_.get());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

std::vector<std::string> SdlAudioDevice::OutputNames() {
  std::vector<std::string> names;
  // Listing needs the audio subsystem, so it is started here if Open has not done so. It stays up
  // until destruction, which lets added devices be noticed before one is opened.
  if (!impl_->subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
    impl_->subsystem = true;
    SDL_AddEventWatch(&Impl::Watch, impl_.get());
  }
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
  return names;
}

bool SdlAudioDevice::Open(int sampleRate, int bufferFrames, bool rateMayChange, std::string* error,
                          const std::string& deviceName) {
  // The previous device is closed first, so a failed call leaves none open.
  Close();
  if (!impl_->subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    impl_->subsystem = true;
    SDL_AddEventWatch(&Impl::Watch, impl_.get());
  }

  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // SDL's field is 16 bits wide, so the buffer size must fit in it.
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  // The format and the buffer size are ours, so the callback always sees float stereo in buffers
  // of the size asked; the rate follows the hardware only when asked to.
  impl_->device = SDL_OpenAudioDevice(deviceName.empty() ? nullptr : deviceName.c_str(), 0, &want, &impl_->obtained,
                                      rateMayChange ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
  if (impl_->device == 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  // Drops a loss reported for the previous device. Clearing before the new id is published means
  // that this cannot wipe out a loss matched to the new device.
  impl_->removed.store(false, std::memory_order_release);
  impl_->watched.store(impl_->device, std::memory_order_release);
  // This is the name of SDL's audio backend, not of the device opened.
  const char* driver = SDL_GetCurrentAudioDriver();
  impl_->name = driver ? driver : "unknown";
  return true;
}

// Does not wait for a callback in progress, which may still push its buffer to the previous
// mirror.
void SdlAudioDevice::SetMirror(MirrorOutput* mirror) { impl_->mirror.store(mirror, std::memory_order_release); }

void SdlAudioDevice::Start(Mixer& mixer) {
  if (!impl_->device) return;
  // SDL holds the callback off while the device is locked, so the mixer never changes in the
  // middle of a buffer. The mixer is only borrowed and must last until Close.
  SDL_LockAudioDevice(impl_->device);
  impl_->mixer = &mixer;
  SDL_UnlockAudioDevice(impl_->device);
  SDL_PauseAudioDevice(impl_->device, 0);
}

void SdlAudioDevice::Close() {
  if (impl_->device) {
    // From here a removal event for this device no longer matches. Closing then waits for the
    // callback to end, which is why the mixer can be cleared below without the lock.
    impl_->watched.store(0, std::memory_order_release);
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
  }
  impl_->mixer = nullptr;
}

bool SdlAudioDevice::isOpen() const { return impl_->device != 0; }
bool SdlAudioDevice::watching() const { return impl_->subsystem; }
// Reading and clearing are one step, so an event arriving in between is not lost. Several events
// before a call count as one.
bool SdlAudioDevice::TakeAdded() { return impl_->added.exchange(false, std::memory_order_acq_rel); }
bool SdlAudioDevice::TakeRemoved() { return impl_->removed.exchange(false, std::memory_order_acq_rel); }

// The rate obtained, which can differ from the one asked for when Open allowed it. The old format
// stays stored after Close, hence the check for an open device.
int SdlAudioDevice::sampleRate() const { return impl_->device ? impl_->obtained.freq : 0; }
int SdlAudioDevice::bufferFrames() const { return impl_->device ? impl_->obtained.samples : 0; }
const std::string& SdlAudioDevice::name() const { return impl_->name; }

}  // namespace vz
