#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace vz {

// A sound that sources play: a name, and frames of one or two channels. Of a file only the start
// stays decoded (two device buffers at the output rate), so a play sounds in the next device
// buffer while the decoder thread opens the file for the rest; what stays in memory is bounded
// per clip however long it is and however often it played. A clip made in code keeps all its
// frames. A clip can be made before its file is read (Deferred): it loads, once, on first play,
// on LoadAudioData, or when any of its figures is read.
class AudioClip {
 public:
  struct LoadOptions {
    // Frames kept decoded from the start, at the output rate: two device buffers of 256 frames
    // (11.6 ms at 44.1 kHz), twenty times what the decoder thread takes to open a file, with room
    // for that thread to be kept waiting on a busy machine.
    int64_t startFrames = 512;
  };
  enum class LoadState { Unloaded, Loaded, Failed };

  // The first frames of a clip at one output rate, interleaved 16-bit. `whole` when they are all
  // of it; otherwise a stream plays on from frames().
  struct Start {
    int rate = 0;
    int channels = 1;
    std::vector<int16_t> samples;
    bool whole = false;
    int64_t frames() const { return static_cast<int64_t>(samples.size()) / channels; }
  };

  // Reads the file now. Null, with the error logged, when it cannot be decoded.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, LoadOptions options);
  // Names the file now and reads it on first use. A file that turns out undecodable is logged
  // once, and the clip then plays nothing.
  static std::shared_ptr<AudioClip> Deferred(std::string name, std::filesystem::path path);
  static std::shared_ptr<AudioClip> Deferred(std::string name, std::filesystem::path path, LoadOptions options);
  // A clip made in code: interleaved samples in [-1, 1] of one or two channels. Null for other
  // channel counts, a rate that is not positive or a sample count that is not whole frames.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> interleaved, int channels,
                                                int sampleRate);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  std::filesystem::path path() const { return path_; }
  const LoadOptions& options() const { return options_; }

  // Loads the clip if it is not loaded yet (blocking; safe from any thread, done once): reads
  // the file's figures and decodes its start, at `rate` (0: the file's own). False when the file
  // cannot be decoded.
  bool LoadAudioData(int rate = 0) const;
  LoadState loadState() const { return state_.load(std::memory_order_acquire); }

  // These load the clip first if needed; all are 0 for a clip that failed to load. They describe
  // the source, at its own rate.
  double length() const;  // seconds
  int64_t frames() const;
  int channels() const;  // as played: files with more than two channels are folded to stereo
  int sampleRate() const;
  // More frames follow the start: each play streams them from the file.
  bool streamed() const;

  // The start at an output rate (0: the file's own), loading the clip first if needed. Kept for the last rate asked
  // (one output runs at a time); another rate decodes it anew, once. Null when the clip cannot be
  // decoded. Safe from any thread.
  std::shared_ptr<const Start> StartAt(int rate) const;

 private:
  AudioClip(std::string name, const std::filesystem::path& path, LoadOptions options);
  void LoadNow(int rate) const;
  // The start at `rate` (0: the file's own); `measure` also takes the file's figures.
  std::shared_ptr<const Start> Decode(int rate, bool measure) const;

  std::string name_;
  std::string path_;  // as text: a path object keeps its parsed parts too, a cost for every clip
  LoadOptions options_;

  mutable std::once_flag once_;
  mutable std::atomic<LoadState> state_{LoadState::Unloaded};
  // Written once inside once_, read-only after.
  mutable int64_t frames_ = 0;
  mutable int channels_ = 0;
  mutable int sampleRate_ = 0;
  mutable bool streamed_ = false;
  // A clip made in code: all of it at its own rate, what another rate is converted from.
  std::shared_ptr<const Start> madeInCode_;

  mutable std::mutex startMutex_;
  mutable std::shared_ptr<const Start> start_;
};

}  // namespace vz
