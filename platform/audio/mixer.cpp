#include "platform/audio/mixer.h"

#include <algorithm>
#include <chrono>

#include "platform/audio/audio_stream.h"

namespace vz {

namespace {
constexpr std::size_t kQueueCapacity = 1024;
constexpr float kSampleScale = 1.0f / 32768.0f;

uint64_t Word(uint32_t playId, VoiceReport::State state) {
  return (static_cast<uint64_t>(playId) << 8) | static_cast<uint64_t>(state);
}
}  // namespace

struct Mixer::Voice {
  bool active = false;
  bool paused = false;
  bool loop = false;
  uint32_t playId = 0;
  float volume = 1;
  const int16_t* pcm = nullptr;
  int64_t frames = 0;
  int channels = 1;
  uint32_t rate = 0;
  AudioStream* stream = nullptr;
  int64_t index = 0;      // decoded clip: frame in the clip; stream: frame since the play began
  int64_t passStart = 0;  // stream: first frame of the current pass through the file
  uint32_t frac = 0;      // how far past `index`, in steps of 1 / device rate of a source frame
  VoiceReport::State state = VoiceReport::State::Idle;
  int64_t firstOutputNanos = 0;
  bool endedUnreported = false;
};

// Written by the audio thread, read by the main thread. Position before word, so a reader that
// sees a playId in `word` sees that play's position.
struct Mixer::Shared {
  std::atomic<uint64_t> word{0};
  std::atomic<int64_t> position{0};
  std::atomic<int64_t> firstOutputNanos{0};
};

Mixer::Mixer(int voices, int sampleRate)
    : sampleRate_(sampleRate),
      voiceCount_(voices),
      commands_(kQueueCapacity),
      voices_(voices),
      shared_(std::make_unique<Shared[]>(voices)) {}

Mixer::~Mixer() = default;

bool Mixer::Push(const VoiceCommand& command) { return commands_.Push(command); }

VoiceReport Mixer::Read(int slot) const {
  const Shared& s = shared_[slot];
  uint64_t word = s.word.load(std::memory_order_acquire);
  VoiceReport report;
  report.playId = static_cast<uint32_t>(word >> 8);
  report.state = static_cast<VoiceReport::State>(word & 0xff);
  report.position = s.position.load(std::memory_order_relaxed);
  report.firstOutputNanos = s.firstOutputNanos.load(std::memory_order_relaxed);
  return report;
}

void Mixer::Publish(int slot, const Voice& v) {
  Shared& s = shared_[slot];
  int64_t position = v.stream ? v.index - v.passStart : v.index;
  s.position.store(position, std::memory_order_relaxed);
  s.firstOutputNanos.store(v.firstOutputNanos, std::memory_order_relaxed);
  s.word.store(Word(v.playId, v.state), std::memory_order_release);
}

void Mixer::Apply(const VoiceCommand& c) {
  if (c.slot < 0 || c.slot >= voiceCount_) return;
  Voice& v = voices_[c.slot];
  if (c.type == VoiceCommand::Type::Play) {
    v = Voice{};
    v.active = c.channels >= 1 && c.channels <= 2 && c.sampleRate > 0 && (c.stream || (c.pcm && c.frames > 0));
    v.loop = c.loop;
    v.playId = c.playId;
    v.volume = c.volume;
    v.pcm = c.pcm;
    v.frames = c.frames;
    v.channels = c.channels;
    v.rate = static_cast<uint32_t>(c.sampleRate);
    v.stream = c.stream;
    v.state = v.active ? VoiceReport::State::Playing : VoiceReport::State::Ended;
    Publish(c.slot, v);
    return;
  }
  if (v.playId != c.playId || !v.active) return;
  switch (c.type) {
    case VoiceCommand::Type::Stop:
      v.active = false;
      v.stream = nullptr;
      v.pcm = nullptr;
      v.state = VoiceReport::State::Stopped;
      break;
    case VoiceCommand::Type::Pause:
      v.paused = true;
      v.state = VoiceReport::State::Paused;
      break;
    case VoiceCommand::Type::Resume:
      v.paused = false;
      v.state = VoiceReport::State::Playing;
      break;
    case VoiceCommand::Type::SetLoop:
      v.loop = c.loop;
      break;
    case VoiceCommand::Type::SetVolume:
      v.volume = c.volume;
      break;
    case VoiceCommand::Type::Play:
      break;
  }
  Publish(c.slot, v);
}

bool Mixer::Busy() const {
  for (const Voice& v : voices_)
    if (v.active && !v.paused) return true;
  return false;
}

void Mixer::Render(float* out, int frames, bool decodeInline) {
  VoiceCommand command;
  bool applied = false;
  uint64_t seq = 0;
  while (commands_.Pop(command)) {
    Apply(command);
    seq = command.seq;
    applied = true;
  }
  // From here on no voice points at anything a command let go of.
  if (applied) appliedSeq_.store(seq, std::memory_order_release);
  if (frames <= 0) return;

  std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  for (int done = 0; done < frames;) {
    int n = std::min(kBlockFrames, frames - done);
    for (Voice& v : voices_)
      if (v.active && !v.paused) MixVoice(v, out + static_cast<std::size_t>(done) * 2, n, decodeInline, now);
    done += n;
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  for (int slot = 0; slot < voiceCount_; ++slot) {
    Voice& v = voices_[slot];
    if (v.active || v.endedUnreported) Publish(slot, v);
    v.endedUnreported = false;
  }
}

void Mixer::MixVoice(Voice& v, float* out, int frames, bool decodeInline, int64_t nowNanos) {
  const uint32_t src = v.rate;
  const uint32_t dst = static_cast<uint32_t>(sampleRate_);
  const float invDst = 1.0f / static_cast<float>(dst);
  const float gain = v.volume * kSampleScale;
  const int ch = v.channels;
  bool ended = false;
  int k = 0;

  // One output frame between source frames a and b, t of the way to b.
  auto emit = [&](const int16_t* a, const int16_t* b) {
    float t = static_cast<float>(v.frac) * invDst;
    float l = static_cast<float>(a[0]) + static_cast<float>(b[0] - a[0]) * t;
    float r = ch == 2 ? static_cast<float>(a[1]) + static_cast<float>(b[1] - a[1]) * t : l;
    out[k * 2] += l * gain;
    out[k * 2 + 1] += r * gain;
  };

  if (!v.stream) {
    for (; k < frames && !ended;) {
      const int16_t* a = v.pcm + v.index * ch;
      const int16_t* b = v.index + 1 < v.frames ? a + ch : (v.loop ? v.pcm : a);
      emit(a, b);
      ++k;
      v.frac += src;
      while (v.frac >= dst) {
        v.frac -= dst;
        if (++v.index >= v.frames) {
          if (!v.loop) {
            ended = true;
            break;
          }
          v.index = 0;
        }
      }
    }
  } else {
    AudioStream& s = *v.stream;
    if (decodeInline) s.Fill(v.index + static_cast<int64_t>(static_cast<uint64_t>(frames + 1) * src / dst) + 2);
    // Written first: a pass length written before those frames is then visible too.
    const int64_t avail = s.written();
    const int64_t pass = s.passLength();
    const int64_t last = s.finalFrame();
    auto atEnd = [&](int64_t frame) {
      return (last >= 0 && frame >= last) || (!v.loop && pass > 0 && frame - v.passStart >= pass);
    };
    for (; k < frames && !ended;) {
      if (v.index >= avail) break;  // the decoder is behind: silence, and carry on next time
      const int16_t* a = s.FrameAt(v.index);
      const int16_t* b;
      if (v.index + 1 < avail)
        b = s.FrameAt(v.index + 1);
      else if (atEnd(v.index + 1))
        b = a;
      else
        break;
      emit(a, b);
      ++k;
      v.frac += src;
      while (v.frac >= dst) {
        v.frac -= dst;
        ++v.index;
        if (atEnd(v.index)) {
          ended = true;
          break;
        }
        while (pass > 0 && v.index - v.passStart >= pass) v.passStart += pass;
      }
    }
    if (!ended && k < frames) underruns_.fetch_add(1, std::memory_order_relaxed);
    s.Release(v.index);
  }

  if (k > 0 && v.firstOutputNanos == 0) v.firstOutputNanos = nowNanos;
  if (ended) {
    v.active = false;
    v.state = VoiceReport::State::Ended;
    v.endedUnreported = true;
    if (v.stream) v.index -= v.passStart;
    v.stream = nullptr;
    v.pcm = nullptr;
  }
}

}  // namespace vz
