#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_file.h"
#include "platform/engine/log.h"

namespace vz {

AudioClip::AudioClip(std::string name, std::filesystem::path path, LoadOptions options)
    : name_(std::move(name)), path_(std::move(path)), options_(options) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) { return Load(path, LoadOptions{}); }

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, LoadOptions options) {
  auto clip = Deferred(path.stem().string(), path, options);
  if (!clip->LoadAudioData()) return nullptr;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, std::filesystem::path path) {
  return Deferred(std::move(name), std::move(path), LoadOptions{});
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, std::filesystem::path path, LoadOptions options) {
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(path), options));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved, int channels,
                                                  int sampleRate) {
  if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.size() % channels != 0) return nullptr;
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, LoadOptions{}));
  std::call_once(clip->once_, [&] {
    clip->pcm_.resize(interleaved.size());
    // The mixer reads samples as s / 32768, so values such as 0.25 come back exactly.
    std::transform(interleaved.begin(), interleaved.end(), clip->pcm_.begin(), [](float x) {
      return static_cast<int16_t>(std::clamp(std::lrint(x * 32768.0f), -32768L, 32767L));
    });
    clip->frames_ = static_cast<int64_t>(interleaved.size()) / channels;
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->state_.store(LoadState::Loaded, std::memory_order_release);
  });
  return clip;
}

bool AudioClip::LoadAudioData() const {
  std::call_once(once_, [this] { LoadNow(); });
  return state_.load(std::memory_order_acquire) == LoadState::Loaded;
}

void AudioClip::LoadNow() const {
  SoundFile file;
  auto fail = [&](const std::string& why) {
    Log::Error("Unable to load audio clip " + name_ + " (" + path_.string() + ": " + why + ")");
    state_.store(LoadState::Failed, std::memory_order_release);
  };
  if (!file.Open(path_)) return fail(file.error());

  const int64_t declared = file.frames();
  channels_ = file.channels();
  sampleRate_ = file.sampleRate();
  if (declared <= 0) return fail("no frames");

  if (static_cast<double>(declared) / sampleRate_ > options_.streamAboveSeconds) {
    // Long tracks are only measured now; each play opens its own stream.
    streamed_ = true;
    frames_ = declared;
    state_.store(LoadState::Loaded, std::memory_order_release);
    return;
  }

  // Read to the end rather than to the declared count, which some formats only estimate.
  constexpr int64_t kChunk = 16384;
  int64_t got = 0;
  pcm_.resize(static_cast<std::size_t>(declared + kChunk) * channels_);
  for (;;) {
    if (static_cast<int64_t>(pcm_.size()) < (got + kChunk) * channels_) pcm_.resize((got + kChunk) * 2 * channels_);
    int64_t n = file.Read(pcm_.data() + got * channels_, kChunk);
    if (n <= 0) break;
    got += n;
  }
  if (got <= 0) {
    pcm_.clear();
    pcm_.shrink_to_fit();
    return fail("nothing could be decoded");
  }
  pcm_.resize(static_cast<std::size_t>(got) * channels_);
  pcm_.shrink_to_fit();
  frames_ = got;
  state_.store(LoadState::Loaded, std::memory_order_release);
}

double AudioClip::length() const {
  if (!LoadAudioData()) return 0;
  return static_cast<double>(frames_) / sampleRate_;
}
int64_t AudioClip::frames() const { return LoadAudioData() ? frames_ : 0; }
int AudioClip::channels() const { return LoadAudioData() ? channels_ : 0; }
int AudioClip::sampleRate() const { return LoadAudioData() ? sampleRate_ : 0; }
bool AudioClip::streamed() const { return LoadAudioData() && streamed_; }
std::span<const int16_t> AudioClip::pcm() const {
  if (!LoadAudioData()) return {};
  return pcm_;
}

}  // namespace vz
