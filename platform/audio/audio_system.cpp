#include "platform/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/mirror_output.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/audio/simulated_audio_device.h"
#include "platform/audio/stream_feeder.h"
#include "platform/engine/log.h"

namespace vz {

namespace {
std::atomic<uint64_t> nextSerial{1};
// Kept until Close: resources of a voice whose stop could not be queued may still be read.
constexpr uint64_t kKeepUntilClose = std::numeric_limits<uint64_t>::max();
}  // namespace

struct AudioSystem::Impl {
  struct Slot {
    bool inUse = false;
    uint32_t playId = 0;
    uint64_t order = 0;  // when it started, for cutting off the oldest
    bool paused = false;
    std::shared_ptr<const AudioClip::Start> start;
    std::shared_ptr<AudioStream> stream;
  };
  // What a voice read, kept alive until the mixer has applied the command that let go of it.
  struct Retired {
    uint64_t seq;
    std::shared_ptr<const AudioClip::Start> start;
    std::shared_ptr<AudioStream> stream;
  };

  Options options;
  bool open = false;
  uint64_t serial = 0;
  std::string backendName = "closed";
  std::unique_ptr<Mixer> mixer;
  std::unique_ptr<SdlAudioDevice> device;
  std::unique_ptr<SimulatedAudioDevice> simulated;
  std::unique_ptr<StreamFeeder> feeder;
  std::vector<Slot> slots;
  std::vector<Retired> retired;
  uint32_t lastPlayId = 0;
  uint64_t lastSeq = 0;
  uint64_t playOrder = 0;
  bool warnedBusy = false;
  bool warnedQueue = false;
  bool warnedReopen = false;
  // Kept here so that a mixer made anew (the system reopened) starts at them.
  float groupVolumes[Mixer::kGroups] = {1, 1, 1, 1};
  float masterVolume = 1;

  std::string playingOn;  // the device's name, empty for the default
  std::unique_ptr<MirrorOutput> mirror;  // made at the first MirrorTo, kept until Close

  // The wanted device first, then the default one.
  bool OpenDevice(int rate, bool rateMayChange, std::string& error) {
    if (!options.device.empty()) {
      if (device->Open(rate, options.bufferFrames, rateMayChange, &error, options.device)) {
        playingOn = options.device;
        return true;
      }
      Log::Info("The audio device \"" + options.device + "\" could not be opened (" + error + "); the default one plays");
    }
    playingOn.clear();
    return device->Open(rate, options.bufferFrames, rateMayChange, &error);
  }

  void SendVolumes() {
    VoiceCommand c;
    c.type = VoiceCommand::Type::SetMasterVolume;
    c.volume = masterVolume;
    Send(c);
    c.type = VoiceCommand::Type::SetGroupVolume;
    for (int group = 0; group < Mixer::kGroups; ++group) {
      c.slot = group;
      c.volume = groupVolumes[group];
      Send(c);
    }
  }

  bool Owns(VoiceHandle h) const {
    return open && h.system == serial && h.slot >= 0 && h.slot < static_cast<int>(slots.size()) &&
           slots[h.slot].inUse && slots[h.slot].playId == h.playId;
  }

  // Frees what the mixer has let go of, and the slots of plays that ended by themselves.
  void Collect() {
    uint64_t applied = mixer->appliedSeq();
    std::erase_if(retired, [&](const Retired& r) { return r.seq <= applied; });
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
      if (slots[i].inUse) {
        VoiceReport r = mixer->Read(i);
        if (r.playId == slots[i].playId && r.state == VoiceReport::State::Ended) Retire(i, lastSeq);
      }
  }

  // Brings the simulated device up to the engine's time first, so that what the main thread
  // sees and asks takes effect at the present moment of the engine clock.
  void Sync() {
    if (simulated) simulated->CatchUp();
    Collect();
  }

  void Retire(int slot, uint64_t afterSeq) {
    Slot& s = slots[slot];
    if (s.stream) s.stream->Cancel();
    if (s.start || s.stream) retired.push_back({afterSeq, std::move(s.start), std::move(s.stream)});
    s = Slot{};
  }

  // The device's decoder thread, which must know every stream that plays on the device.
  void Feed(const std::shared_ptr<AudioStream>& stream) {
    if (!feeder) feeder = std::make_unique<StreamFeeder>();
    feeder->Add(stream);
  }

  void Simulate() {
    simulated = std::make_unique<SimulatedAudioDevice>(*mixer, options.bufferFrames);
    simulated->CatchUp();
    backendName = "simulated";
  }

  void UseDevice() {
    Log::Info("Audio device opened (" + device->name() + ", " + std::to_string(device->sampleRate()) + " Hz, " +
              std::to_string(device->bufferFrames()) + " frames)");
    backendName = device->name();
    device->SetMirror(mirror && mirror->isOpen() ? mirror.get() : nullptr);
    for (const Slot& slot : slots)
      if (slot.stream) Feed(slot.stream);
    device->Start(*mixer);
  }

  // Returns the command's seq, or 0 when the queue is full.
  uint64_t Send(VoiceCommand c) {
    c.seq = lastSeq + 1;
    bool pushed = mixer->Push(c);
    if (!pushed && simulated) {
      simulated->ApplyCommands();
      pushed = mixer->Push(c);
    }
    if (!pushed) {
      if (!warnedQueue) Log::Error("The audio command queue is full; a sound request was dropped");
      warnedQueue = true;
      return 0;
    }
    return ++lastSeq;
  }

  bool SendFor(VoiceHandle h, VoiceCommand::Type type, bool loop = false, float volume = 1) {
    VoiceCommand c;
    c.type = type;
    c.slot = h.slot;
    c.playId = h.playId;
    c.loop = loop;
    c.volume = volume;
    return Send(c) != 0;
  }

  int PickSlot() {
    int oldest = 0;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
      if (!slots[i].inUse) return i;
      if (slots[i].order < slots[oldest].order) oldest = i;
    }
    if (!warnedBusy)
      Log::Info("All " + std::to_string(slots.size()) + " voices are busy; the oldest sound is cut off");
    warnedBusy = true;
    return oldest;
  }
};

AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem() { Close(); }

bool AudioSystem::Open(const Options& options) {
  if (options.bufferFrames < 16 || options.bufferFrames > 8192 || options.sampleRate < 8000 ||
      options.sampleRate > 192000 || options.voices < 1 || options.voices > 255) {
    Log::Error("Audio options out of range (buffer " + std::to_string(options.bufferFrames) + " frames, " +
               std::to_string(options.sampleRate) + " Hz, " + std::to_string(options.voices) + " voices)");
    return false;
  }
  Close();
  Impl& s = *impl_;
  s.options = options;
  s.serial = nextSerial++;
  s.slots.assign(options.voices, {});
  s.open = true;
  s.warnedReopen = false;

  if (!options.simulated) {
    s.device = std::make_unique<SdlAudioDevice>();
    std::string error;
    if (s.OpenDevice(options.sampleRate, true, error)) {
      s.mixer = std::make_unique<Mixer>(options.voices, s.device->sampleRate());
      s.SendVolumes();
      s.UseDevice();
      return true;
    }
    // Without SDL's audio no device can ever appear; otherwise one plugged in later is used.
    if (!s.device->watching()) s.device.reset();
    Log::Info("No audio device could be opened (" + error + "); sound is simulated" +
              (s.device ? " until one appears" : ""));
  }
  s.mixer = std::make_unique<Mixer>(options.voices, options.sampleRate);
  s.SendVolumes();
  s.Simulate();
  return true;
}

void AudioSystem::Update() {
  Impl& s = *impl_;
  if (!s.open || !s.device) return;
  if (s.device->isOpen() && s.device->TakeRemoved()) {
    // The callback has returned for good once the device is closed: the mixer is free to move.
    s.device->Close();
    s.Simulate();
    Log::Info("The audio device went away; sound is simulated until one appears");
  }
  if (s.device->isOpen() || !s.device->TakeAdded()) return;
  // The mixer's rate stays: clips decoded for it play on, and SDL converts if the device differs.
  std::string error;
  if (!s.OpenDevice(s.mixer->sampleRate(), false, error)) {
    if (!s.warnedReopen) Log::Info("An audio device appeared but could not be opened (" + error + ")");
    s.warnedReopen = true;
    return;
  }
  s.simulated->CatchUp();  // what plays is where the engine clock says when the device takes it
  s.simulated.reset();
  s.UseDevice();
  s.warnedReopen = false;
}

std::vector<std::string> AudioSystem::OutputDevices() {
  // A run without a device (simulated, headless) lists none rather than waking SDL's audio.
  return impl_->device ? impl_->device->OutputNames() : std::vector<std::string>{};
}

void AudioSystem::UseOutputDevice(const std::string& name) {
  Impl& s = *impl_;
  s.options.device = name;
  if (!s.open || !s.device) return;
  s.Sync();
  if (s.device->isOpen()) {
    // The callback has returned for good once the device is closed; meanwhile sound goes on
    // simulated, on the engine clock, so nothing that plays skips.
    s.device->Close();
    s.Simulate();
  }
  std::string error;
  if (!s.OpenDevice(s.mixer->sampleRate(), false, error)) {
    Log::Info("No audio device could be opened (" + error + "); sound is simulated until one appears");
    return;
  }
  s.simulated->CatchUp();
  s.simulated.reset();
  s.UseDevice();
}

const std::string& AudioSystem::outputDevice() const { return impl_->playingOn; }

bool AudioSystem::MirrorTo(const std::string& deviceName, float volume, std::string& error) {
  Impl& s = *impl_;
  // Off first: the callback no longer hands anything over once the pointer is gone; the mirror
  // itself (its ring) stays until Close, so a callback under way still writes into live memory.
  if (s.device) s.device->SetMirror(nullptr);
  if (s.mirror) s.mirror->Close();
  if (deviceName.empty()) return true;
  if (!s.open || !s.device || !s.device->isOpen()) {
    error = "no sound device plays";
    return false;
  }
  if (!s.mirror) s.mirror = std::make_unique<MirrorOutput>();
  s.mirror->SetVolume(volume);
  if (!s.mirror->Open(deviceName, s.mixer->sampleRate(), error)) return false;
  s.device->SetMirror(s.mirror.get());
  return true;
}

void AudioSystem::SetMirrorVolume(float volume) {
  if (impl_->mirror) impl_->mirror->SetVolume(volume);
}

bool AudioSystem::mirroring() const { return impl_->mirror && impl_->mirror->isOpen(); }

void AudioSystem::Close() {
  Impl& s = *impl_;
  // The callback and the feeder end before anything they read is freed.
  s.device.reset();
  s.mirror.reset();
  s.feeder.reset();
  s.slots.clear();
  s.retired.clear();
  s.simulated.reset();
  s.mixer.reset();
  s.open = false;
  s.playingOn.clear();
  s.backendName = "closed";
}

bool AudioSystem::isOpen() const { return impl_->open; }
bool AudioSystem::simulated() const { return impl_->simulated != nullptr; }
bool AudioSystem::deviceMissing() const { return impl_->open && !impl_->options.simulated && impl_->simulated; }
int AudioSystem::sampleRate() const { return impl_->mixer ? impl_->mixer->sampleRate() : 0; }
int AudioSystem::bufferFrames() const {
  if (impl_->device && impl_->device->isOpen()) return impl_->device->bufferFrames();
  return impl_->open ? impl_->options.bufferFrames : 0;
}
const std::string& AudioSystem::backendName() const { return impl_->backendName; }
int64_t AudioSystem::underruns() const { return impl_->mixer ? impl_->mixer->underruns() : 0; }

int AudioSystem::Render(float* out, int frames) {
  if (!impl_->simulated || !out) return 0;
  int n = impl_->simulated->Render(out, frames);
  impl_->Collect();
  return n;
}

VoiceHandle AudioSystem::StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
                                    VoiceHandle reuse, int group) {
  Impl& s = *impl_;
  if (!s.open) return {};
  s.Sync();
  // Whatever happens next, the play being replaced ends here.
  auto nothing = [&]() -> VoiceHandle {
    StopVoice(reuse);
    return {};
  };
  // Ready ahead of the tap when the clip was preloaded; otherwise decoded now, a few hundred frames.
  std::shared_ptr<const AudioClip::Start> start = clip ? clip->StartAt(s.mixer->sampleRate()) : nullptr;
  if (!start) return nothing();
  // The rest of the clip comes from its file: opened by the decoder, not here.
  std::shared_ptr<AudioStream> stream;
  if (!start->whole) {
    stream = AudioStream::Create(*clip, start->rate, start->frames());
    stream->SetLoopWanted(loop);
  }

  int slot = s.Owns(reuse) ? reuse.slot : s.PickSlot();
  uint32_t playId = ++s.lastPlayId;
  if (playId == 0) playId = ++s.lastPlayId;

  VoiceCommand c;
  c.type = VoiceCommand::Type::Play;
  c.slot = slot;
  c.playId = playId;
  c.loop = loop;
  c.volume = std::clamp(volume, 0.0f, 1.0f);
  c.group = static_cast<uint8_t>(std::clamp(group, 0, Mixer::kGroups - 1));
  c.channels = start->channels;
  c.start = start->samples.data();
  c.startFrames = start->frames();
  c.stream = stream.get();
  uint64_t seq = s.Send(c);
  if (seq == 0) return nothing();

  // The play that had this slot (replaced or cut off) is let go once the mixer has the new one.
  if (s.slots[slot].inUse) s.Retire(slot, seq);
  auto& entry = s.slots[slot];
  entry.inUse = true;
  entry.playId = playId;
  entry.order = ++s.playOrder;
  entry.start = start;
  entry.stream = stream;
  if (stream && s.device && s.device->isOpen()) s.Feed(stream);
  return {s.serial, slot, playId};
}

void AudioSystem::StopVoice(VoiceHandle voice) {
  Impl& s = *impl_;
  if (!s.open) return;
  s.Sync();
  if (!s.Owns(voice)) return;
  uint64_t seq = s.SendFor(voice, VoiceCommand::Type::Stop) ? s.lastSeq : kKeepUntilClose;
  s.Retire(voice.slot, seq);
}

void AudioSystem::FadeOutVoice(VoiceHandle voice) {
  Impl& s = *impl_;
  if (!s.open) return;
  s.Sync();
  // Ended by the mixer once its ramp is down; let go of like any play that ended by itself.
  if (s.Owns(voice) && !s.SendFor(voice, VoiceCommand::Type::FadeOut)) StopVoice(voice);
}

void AudioSystem::SetMasterVolume(float volume) {
  Impl& s = *impl_;
  s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
  if (!s.open) return;
  s.Sync();
  s.SendVolumes();
}

void AudioSystem::SetGroupVolume(int group, float volume) {
  Impl& s = *impl_;
  if (group < 0 || group >= Mixer::kGroups) return;
  s.groupVolumes[group] = std::clamp(volume, 0.0f, 1.0f);
  if (!s.open) return;
  s.Sync();
  s.SendVolumes();
}

float AudioSystem::masterVolume() const { return impl_->masterVolume; }
float AudioSystem::groupVolume(int group) const {
  return group >= 0 && group < Mixer::kGroups ? impl_->groupVolumes[group] : 0.0f;
}

void AudioSystem::PauseVoice(VoiceHandle voice) {
  Impl& s = *impl_;
  if (!s.open) return;
  s.Sync();
  if (!s.Owns(voice) || s.slots[voice.slot].paused) return;
  if (s.SendFor(voice, VoiceCommand::Type::Pause)) s.slots[voice.slot].paused = true;
}

void AudioSystem::ResumeVoice(VoiceHandle voice) {
  Impl& s = *impl_;
  if (!s.open) return;
  s.Sync();
  if (!s.Owns(voice) || !s.slots[voice.slot].paused) return;
  if (s.SendFor(voice, VoiceCommand::Type::Resume)) s.slots[voice.slot].paused = false;
}

void AudioSystem::SetVoiceLoop(VoiceHandle voice, bool loop) {
  Impl& s = *impl_;
  if (!s.open) return;
  s.Sync();
  if (!s.Owns(voice)) return;
  // The decoder learns first, so it has carried on past the end by the time the mixer gets there.
  if (s.slots[voice.slot].stream) s.slots[voice.slot].stream->SetLoopWanted(loop);
  s.SendFor(voice, VoiceCommand::Type::SetLoop, loop);
}

void AudioSystem::SetVoiceVolume(VoiceHandle voice, float volume) {
  Impl& s = *impl_;
  if (!s.open) return;
  s.Sync();
  if (!s.Owns(voice)) return;
  s.SendFor(voice, VoiceCommand::Type::SetVolume, false, std::clamp(volume, 0.0f, 1.0f));
}

AudioSystem::VoiceStatus AudioSystem::GetVoiceStatus(VoiceHandle voice) {
  Impl& s = *impl_;
  if (!s.open) return {};
  s.Sync();
  if (!s.Owns(voice)) return {};
  auto& slot = s.slots[voice.slot];
  VoiceReport r = s.mixer->Read(voice.slot);
  VoiceStatus status;
  if (r.playId == voice.playId) {
    if (r.state == VoiceReport::State::Ended) {
      s.Retire(voice.slot, s.lastSeq);
      return {};
    }
    status.time = static_cast<double>(r.position) / s.mixer->sampleRate();
    status.firstOutputNanos = r.firstOutputNanos;
  }
  // Until the mixer has the play, it counts as just started (or paused at its start).
  status.paused = slot.paused;
  status.playing = !slot.paused;
  return status;
}

}  // namespace vz
