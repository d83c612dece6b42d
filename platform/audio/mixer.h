#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/limiter.h"
#include "platform/audio/spsc_queue.h"

namespace vz {

class AudioStream;

// What the main thread asks of one voice slot. Commands for a play that has since been replaced
// on its slot (another playId) are ignored. SetGroupVolume and SetMasterVolume are for no slot:
// the first takes the group in `slot`. FadeOut ends the play within a ramp, as if it had ended.
struct VoiceCommand {
  enum class Type : uint8_t { Play, Stop, Pause, Resume, SetLoop, SetVolume, SetGroupVolume, SetMasterVolume, FadeOut };
  Type type = Type::Stop;
  int slot = 0;
  uint8_t group = 0;  // Play: the group whose volume the play follows
  uint32_t playId = 0;
  uint64_t seq = 0;  // increasing; the mixer reports the last one it has applied
  bool loop = false;
  float volume = 1;
  // Play: what to read, all at the mixer's rate: the clip's decoded start, then its stream
  // (none for a clip that is all in its start).
  const int16_t* start = nullptr;
  int64_t startFrames = 0;
  int channels = 1;
  AudioStream* stream = nullptr;
};

// What the mixer tells the main thread about one slot.
struct VoiceReport {
  enum class State : uint8_t { Idle, Playing, Paused, Stopped, Ended };
  uint32_t playId = 0;
  State state = State::Idle;
  int64_t position = 0;          // frames of the clip into the current pass
  int64_t firstOutputNanos = 0;  // steady clock when the play first reached an output buffer; 0 before
};

// Our mixer: a fixed set of voices summed into float stereo, mono spread to both sides, through
// the master bus's limiter. Each voice sounds at its own volume times its group's and the
// master's; a change of those two (or a fade-out) reaches a playing voice as a ramp of
// kRampSeconds from silence to full, so it never clicks. Every clip and stream arrives at the mixer's rate already, so a
// voice is frames added in runs, never interpolated. Render runs on the audio thread and neither
// allocates, locks nor waits (unless asked to decode streams inline, which only the simulated
// device does, on the main thread). Everything it needs is allocated here.
class Mixer {
 public:
  Mixer(int voices, int sampleRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const { return sampleRate_; }
  int voices() const { return voiceCount_; }

  // Main thread. False when the queue is full.
  bool Push(const VoiceCommand& command);
  VoiceReport Read(int slot) const;
  uint64_t appliedSeq() const { return appliedSeq_.load(std::memory_order_acquire); }
  int64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

  // Audio thread: applies the queued commands, then writes `frames` stereo frames to `out`
  // (overwriting it). With decodeInline, streams are topped up before each block, so they never
  // run dry; the device callback leaves that to the feeder thread.
  void Render(float* out, int frames, bool decodeInline);
  // Audio thread: whether any voice is sounding (paused ones are not).
  bool Busy() const;

  static constexpr int kBlockFrames = 1024;
  static constexpr int kGroups = 4;
  static constexpr double kRampSeconds = 0.01;

 private:
  struct Voice;
  struct Shared;

  void Apply(const VoiceCommand& command);
  void MixVoice(Voice& voice, float* out, int frames, bool decodeInline, int64_t nowNanos);
  void Publish(int slot, const Voice& voice);

  int sampleRate_;
  int voiceCount_;
  SpscQueue<VoiceCommand> commands_;
  std::vector<Voice> voices_;
  std::unique_ptr<Shared[]> shared_;
  Limiter limiter_;
  float groupVolume_[kGroups] = {1, 1, 1, 1};
  float masterVolume_ = 1;
  float rampStep_;  // gain a frame
  std::atomic<uint64_t> appliedSeq_{0};
  std::atomic<int64_t> underruns_{0};
};

}  // namespace vz
