#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vz {

// A clip's file decoded at the output rate: libsndfile's frames, converted by libsamplerate's
// band-limited sinc when the file has another rate. Clips and streams decode through it, so every
// frame the mixer adds is already at its rate, and a clip's kept start and its stream agree frame
// for frame. Interleaved 16-bit frames of one or two channels.
class ClipDecoder {
 public:
  ClipDecoder();
  ~ClipDecoder();
  ClipDecoder(const ClipDecoder&) = delete;
  ClipDecoder& operator=(const ClipDecoder&) = delete;

  // False, with error() saying why, when the file cannot be opened or is not audio.
  bool Open(const std::filesystem::path& path, int outputRate);
  const std::string& error() const;

  int channels() const;  // 1 or 2
  int fileRate() const;
  int64_t fileFrames() const;  // as the file declares them, at its own rate

  // Up to `count` frames at the output rate; fewer only at the end of the file (or where it
  // cannot be decoded further).
  int64_t Read(int16_t* out, int64_t count);
  // Reads and drops `count` frames; returns how many there were.
  int64_t Skip(int64_t count);
  // Back to the first frame with the converter emptied, so every pass gives the same frames.
  bool Rewind();

  // Frames made in memory at one rate, at another: interleaved samples in [-1, 1].
  static std::vector<float> Convert(std::span<const float> interleaved, int channels, int fromRate, int toRate);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
