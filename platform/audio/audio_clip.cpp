/*
 * Decodes the first frames of a sound to 16-bit samples and keeps them for one output rate at a
 * time. LoadAudioData runs LoadNow through once_, which fills the figures and start_ from Decode;
 * FromSamples uses up once_ itself, so its clips never read a file. StartAt then returns start_,
 * or replaces it when another rate is asked for. state_ is stored last with release order, so a
 * thread that reads Loaded also sees the figures, while start_ changes afterwards only under
 * startMutex_.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/clip_decoder.h"
#include "platform/engine/log.h"

namespace vz {

namespace {
// Clamped because 1.0 scales to 32768, one more than 16 bits hold; 0.25 gives 8192 and -1.0 gives
// -32768.
int16_t ToSample(float x) { return static_cast<int16_t>(std::clamp(std::lrint(x * 32768.0f), -32768L, 32767L)); }
}  // namespace

AudioClip::AudioClip(std::string name, const std::filesystem::path& path, LoadOptions options)
    : name_(std::move(name)), path_(path.string()), options_(options) {}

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
  // The channel test comes first, so the remainder is never taken by zero. An empty span passes
  // and gives a loaded clip of no frames.
  if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.size() % channels != 0) return nullptr;
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, LoadOptions{}));
  auto all = std::make_shared<Start>();
  all->rate = sampleRate;
  all->channels = channels;
  all->whole = true;
  // The mixer reads samples as s / 32768, so values such as 0.25 come back exactly.
  all->samples.resize(interleaved.size());
  std::transform(interleaved.begin(), interleaved.end(), all->samples.begin(), ToSample);
  clip->madeInCode_ = all;
  std::call_once(clip->once_, [&] {
    clip->frames_ = all->frames();
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->start_ = all;
    clip->state_.store(LoadState::Loaded, std::memory_order_release);
  });
  return clip;
}

// Threads that arrive during the first load wait for it in call_once. Only that first call's rate
// counts, and a failure is final: later calls return false without trying again.
bool AudioClip::LoadAudioData(int rate) const {
  std::call_once(once_, [this, rate] { LoadNow(rate); });
  return state_.load(std::memory_order_acquire) == LoadState::Loaded;
}

void AudioClip::LoadNow(int rate) const {
  // Measuring sets sampleRate_ before it is compared below. A start converted to another rate
  // counts output frames, so it can't correct frames_, which is kept at the source's rate.
  auto start = Decode(rate, true);
  if (!start) {
    state_.store(LoadState::Failed, std::memory_order_release);
    return;
  }
  // A file that ends within its start was measured exactly; its header may only have estimated.
  if (start->whole && start->rate == sampleRate_) frames_ = start->frames();
  streamed_ = !start->whole;
  start_ = std::move(start);
  state_.store(LoadState::Loaded, std::memory_order_release);
}

std::shared_ptr<const AudioClip::Start> AudioClip::Decode(int rate, bool measure) const {
  if (madeInCode_) {
    std::vector<float> samples(madeInCode_->samples.size());
    std::transform(madeInCode_->samples.begin(), madeInCode_->samples.end(), samples.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    auto converted = ClipDecoder::Convert(samples, madeInCode_->channels, madeInCode_->rate, rate);
    auto start = std::make_shared<Start>();
    start->rate = rate;
    start->channels = madeInCode_->channels;
    start->whole = true;
    start->samples.resize(converted.size());
    std::transform(converted.begin(), converted.end(), start->samples.begin(), ToSample);
    return start;
  }

  std::vector<int16_t> read;
  int64_t wanted = 0, got = 0;
  int channels = 0;
  {
    ClipDecoder file;
    if (!file.Open(path_, rate)) {
      Log::Error("Unable to load audio clip " + name_ + " (" + path_ + ": " + file.error() + ")");
      return nullptr;
    }
    if (measure) {
      channels_ = file.channels();
      sampleRate_ = file.fileRate();
      frames_ = file.fileFrames();
    }
    // Settled once the file is open, so the Start carries its true rate and StartAt can compare
    // it.
    if (rate <= 0) rate = file.fileRate();
    channels = file.channels();
    wanted = std::max<int64_t>(options_.startFrames, 0);
    // One frame more than kept tells whether the start is the whole clip (and that it decodes).
    read.resize(static_cast<std::size_t>(wanted + 1) * channels);
    got = file.Read(read.data(), wanted + 1);
  }
  if (got <= 0) {
    Log::Error("Unable to load audio clip " + name_ + " (" + path_ + ": nothing could be decoded)");
    return nullptr;
  }
  // Made once the decoder has let go of its buffers, so what every clip keeps sits together
  // rather than between the holes they leave.
  auto start = std::make_shared<Start>();
  start->rate = rate;
  start->channels = channels;
  // With 512 wanted, a file of 512 frames gives got = 512 and is whole; a longer one gives 513, is
  // not whole, and the extra frame is dropped below.
  start->whole = got <= wanted;
  start->samples.assign(read.begin(), read.begin() + std::min(got, wanted) * channels);
  return start;
}

std::shared_ptr<const AudioClip::Start> AudioClip::StartAt(int rate) const {
  if (!LoadAudioData(rate)) return nullptr;
  if (rate <= 0) rate = sampleRate_;
  {
    std::lock_guard lock(startMutex_);
    if (start_ && start_->rate == rate) return start_;
  }
  // Decoded outside the lock: a play on the main thread never waits for another thread's decode.
  auto start = Decode(rate, false);
  if (!start) return nullptr;
  std::lock_guard lock(startMutex_);
  // Two threads may both decode, and the later one's start stays here; each returns its own, and a
  // voice holding the replaced one keeps it alive through its shared_ptr.
  start_ = start;
  return start;
}

double AudioClip::length() const {
  if (!LoadAudioData()) return 0;
  // A failed load has returned above, so its sampleRate_, which may still be 0, is never the
  // divisor.
  return static_cast<double>(frames_) / sampleRate_;
}
int64_t AudioClip::frames() const { return LoadAudioData() ? frames_ : 0; }
int AudioClip::channels() const { return LoadAudioData() ? channels_ : 0; }
int AudioClip::sampleRate() const { return LoadAudioData() ? sampleRate_ : 0; }
bool AudioClip::streamed() const { return LoadAudioData() && streamed_; }

}  // namespace vz
