#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>

#include "platform/audio/mixer.h"

namespace vz {

struct SdlAudioDevice::Impl {
  SDL_AudioDeviceID device = 0;
  bool subsystem = false;
  SDL_AudioSpec obtained{};  // the format the device actually opened with
  std::string name;
  Mixer* mixer = nullptr;

  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (self->mixer)
      self->mixer->Render(out, frames, false);
    else
      SDL_memset(stream, 0, bytes);
  }
};

SdlAudioDevice::SdlAudioDevice() : impl_(std::make_unique<Impl>()) {}
SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(int sampleRate, int bufferFrames, std::string* error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  impl_->subsystem = true;

  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  // The rate may follow the hardware (the mixer resamples anyway); the format and the buffer
  // size are ours, so the callback always sees float stereo in buffers of the size asked.
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &impl_->obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (impl_->device == 0) {
    if (error) *error = SDL_GetError();
    Close();
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  impl_->name = driver ? driver : "unknown";
  return true;
}

void SdlAudioDevice::Start(Mixer& mixer) {
  if (!impl_->device) return;
  SDL_LockAudioDevice(impl_->device);
  impl_->mixer = &mixer;
  SDL_UnlockAudioDevice(impl_->device);
  SDL_PauseAudioDevice(impl_->device, 0);
}

void SdlAudioDevice::Close() {
  if (impl_->device) {
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
  }
  impl_->mixer = nullptr;
  if (impl_->subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->subsystem = false;
  }
}

int SdlAudioDevice::sampleRate() const { return impl_->device ? impl_->obtained.freq : 0; }
int SdlAudioDevice::bufferFrames() const { return impl_->device ? impl_->obtained.samples : 0; }
const std::string& SdlAudioDevice::name() const { return impl_->name; }

}  // namespace vz
