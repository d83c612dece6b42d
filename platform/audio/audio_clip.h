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

// A sound that sources play: a name, and frames of one or two channels at the file's rate.
// Short clips are decoded once and kept in memory as 16-bit frames, shared by every source that
// plays them and never changed; long ones are only measured here and stream from their file
// while they play. A clip can be made before its file is read (Deferred): it loads, once, on
// first play, on LoadAudioData, or when any of its figures is read.
class AudioClip {
 public:
  struct LoadOptions {
    // Clips longer than this stream from their file instead of being decoded whole.
    double streamAboveSeconds = 10.0;
  };
  enum class LoadState { Unloaded, Loaded, Failed };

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
  const std::filesystem::path& path() const { return path_; }

  // Loads the clip if it is not loaded yet (blocking; safe from any thread, done once).
  // False when its file cannot be decoded.
  bool LoadAudioData() const;
  LoadState loadState() const { return state_.load(std::memory_order_acquire); }

  // These load the clip first if needed; all are 0 for a clip that failed to load.
  double length() const;  // seconds
  int64_t frames() const;
  int channels() const;  // as played: files with more than two channels are folded to stereo
  int sampleRate() const;
  bool streamed() const;
  // The decoded frames, interleaved; empty for a streamed clip.
  std::span<const int16_t> pcm() const;

 private:
  AudioClip(std::string name, std::filesystem::path path, LoadOptions options);
  void LoadNow() const;

  std::string name_;
  std::filesystem::path path_;
  LoadOptions options_;

  mutable std::once_flag once_;
  mutable std::atomic<LoadState> state_{LoadState::Unloaded};
  // Written once inside once_, read-only after.
  mutable int64_t frames_ = 0;
  mutable int channels_ = 0;
  mutable int sampleRate_ = 0;
  mutable bool streamed_ = false;
  mutable std::vector<int16_t> pcm_;
};

}  // namespace vz
