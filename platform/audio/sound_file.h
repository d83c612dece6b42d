#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vz {

// One audio file open for reading (OGG Vorbis, WAV, FLAC, MP3), delivered as interleaved frames
// of one or two channels, 16-bit or float (for rate conversion): wider files are folded to
// stereo, so clips, streams and the mixer all see one layout.
class SoundFile {
 public:
  SoundFile();
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // False when the file cannot be opened or is not audio; error() says why.
  bool Open(const std::filesystem::path& path);
  bool isOpen() const;
  const std::string& error() const;

  int64_t frames() const;  // as the file declares them (an estimate for some MP3s)
  int channels() const;    // as delivered: 1 or 2
  int sampleRate() const;

  // Reads up to `count` frames into `out` (count * channels() samples). Returns the frames read:
  // fewer than asked only at the end of the file or on a decoding error.
  int64_t Read(int16_t* out, int64_t count);
  int64_t Read(float* out, int64_t count);  // samples in [-1, 1]
  // Back to the first frame; false when the file cannot seek.
  bool Rewind();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
