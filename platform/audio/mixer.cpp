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
  bool sounded = false;  // has reached an output buffer
  uint32_t playId = 0;
  float volume = 1;
  uint8_t group = 0;
  float busGain = 1;     // its group's and the master's volume as it stands now, on its ramp
  bool fading = false;   // ends once its ramp is down
  const int16_t* start = nullptr;
  int64_t startFrames = 0;
  int channels = 1;
  AudioStream* stream = nullptr;
  int64_t index = 0;      // frames since the play began (a streamed play counts across passes)
  int64_t passStart = 0;  // stream: first frame of the current pass through the clip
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
      shared_(std::make_unique<Shared[]>(voices)),
      limiter_(sampleRate),
      rampStep_(static_cast<float>(1.0 / (kRampSeconds * sampleRate))) {}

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
  if (c.type == VoiceCommand::Type::SetMasterVolume) {
    masterVolume_ = c.volume;
    return;
  }
  if (c.type == VoiceCommand::Type::SetGroupVolume) {
    if (c.slot >= 0 && c.slot < kGroups) groupVolume_[c.slot] = c.volume;
    return;
  }
  if (c.slot < 0 || c.slot >= voiceCount_) return;
  Voice& v = voices_[c.slot];
  if (c.type == VoiceCommand::Type::Play) {
    v = Voice{};
    v.active = c.channels >= 1 && c.channels <= 2 && (c.stream || (c.start && c.startFrames > 0));
    v.loop = c.loop;
    v.playId = c.playId;
    v.volume = c.volume;
    v.group = c.group < kGroups ? c.group : 0;
    v.busGain = groupVolume_[v.group] * masterVolume_;  // a new play starts where its group stands
    v.start = c.start;
    v.startFrames = c.startFrames;
    v.channels = c.channels;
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
      v.start = nullptr;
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
    case VoiceCommand::Type::FadeOut:
      if (v.paused || !v.sounded) {
        // Nothing sounds to ramp down: it is over now.
        v.active = false;
        v.stream = nullptr;
        v.start = nullptr;
        v.state = VoiceReport::State::Ended;
      } else {
        v.fading = true;
      }
      break;
    case VoiceCommand::Type::Play:
    case VoiceCommand::Type::SetGroupVolume:
    case VoiceCommand::Type::SetMasterVolume:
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
  limiter_.Process(out, frames);
  for (int slot = 0; slot < voiceCount_; ++slot) {
    Voice& v = voices_[slot];
    if (v.active || v.endedUnreported) Publish(slot, v);
    v.endedUnreported = false;
  }
}

namespace {
// The inner loop: n frames of one run added at one gain, mono to both sides. While `busGain` is
// not yet at `busTarget` it moves towards it by `step` a frame.
void AddRun(float* out, const int16_t* in, int64_t n, int channels, float volume, float& busGain, float busTarget,
            float step) {
  int64_t i = 0;
  for (; i < n && busGain != busTarget; ++i) {
    busGain = busGain < busTarget ? std::min(busTarget, busGain + step) : std::max(busTarget, busGain - step);
    const float g = volume * busGain * kSampleScale;
    out[i * 2] += static_cast<float>(in[i * channels]) * g;
    out[i * 2 + 1] += static_cast<float>(in[i * channels + channels - 1]) * g;
  }
  if (i == n) return;
  const float gain = volume * busGain * kSampleScale;
  out += i * 2;
  in += i * channels;
  n -= i;
  if (channels == 1) {
    for (int64_t j = 0; j < n; ++j) {
      const float s = static_cast<float>(in[j]) * gain;
      out[j * 2] += s;
      out[j * 2 + 1] += s;
    }
  } else {
    for (int64_t j = 0; j < n * 2; ++j) out[j] += static_cast<float>(in[j]) * gain;
  }
}
}  // namespace

void Mixer::MixVoice(Voice& v, float* out, int frames, bool decodeInline, int64_t nowNanos) {
  const float busTarget = v.fading ? 0.0f : groupVolume_[v.group] * masterVolume_;
  AudioStream* s = v.stream;
  // One frame more than needed: a clip that ends with this buffer is then known to end with it.
  if (s && decodeInline) s->Fill(v.index + frames + 1);
  if (s && !v.sounded) {
    // A play begins once it can fill this buffer: from its start, or from a stream that has
    // caught up or reached its end. Until then it waits instead of beginning with a gap.
    const bool ready = v.startFrames - v.index >= frames || s->written() >= v.index + frames ||
                       s->passLength() >= 0 || s->finalFrame() >= 0;
    if (!ready) return;
  }
  // Past the last frame it will play; a looping stream moves on to its next pass instead.
  auto finished = [&] {
    if (!s) return !v.loop && v.index >= v.startFrames;
    const int64_t last = s->finalFrame(), pass = s->passLength();
    if (last >= 0 && v.index >= last) return true;
    if (pass <= 0 || v.index - v.passStart < pass) return false;
    if (!v.loop) return true;
    v.passStart += pass;
    return false;
  };

  bool ended = false;
  int k = 0;
  while (k < frames && !(ended = finished())) {
    const int16_t* run;
    int64_t length;
    if (v.index < v.startFrames) {
      // Only in the first pass: a streamed pass is never shorter than the start.
      run = v.start + v.index * v.channels;
      length = v.startFrames - v.index;
    } else if (s) {
      // Written first: a pass length or last frame published before those frames is then seen too.
      length = s->written() - v.index;
      const int64_t last = s->finalFrame(), pass = s->passLength();
      if (last >= 0) length = std::min(length, last - v.index);
      if (pass > 0) length = std::min(length, v.passStart + pass - v.index);
      if (length <= 0) {
        underruns_.fetch_add(1, std::memory_order_relaxed);  // the decoder is behind: silence for now
        break;
      }
      run = s->FrameAt(v.index);
      length = std::min(length, AudioStream::kRingFrames - (v.index & (AudioStream::kRingFrames - 1)));
    } else {
      v.index = 0;  // a looping clip that is all in its start
      continue;
    }
    const int64_t n = std::min<int64_t>(length, frames - k);
    AddRun(out + static_cast<std::size_t>(k) * 2, run, n, v.channels, v.volume, v.busGain, busTarget, rampStep_);
    k += static_cast<int>(n);
    v.index += n;
  }
  // A play that ends with this buffer is over now, not a buffer later; a fade, once it is down.
  if (!ended && k == frames) ended = finished();
  if (v.fading && v.busGain <= 0) ended = true;
  if (s) s->Release(v.index);

  if (k > 0 && !v.sounded) {
    v.sounded = true;
    v.firstOutputNanos = nowNanos;
  }
  if (ended) {
    v.active = false;
    v.state = VoiceReport::State::Ended;
    v.endedUnreported = true;
    if (s) v.index -= v.passStart;
    v.stream = nullptr;
    v.start = nullptr;
  }
}

}  // namespace vz
