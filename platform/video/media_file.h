#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vz {

// A video's picture track opened for decoding with FFmpeg's libraries, frame by frame, as 32-bit
// ARGB rows at the video's own size. Only local regular files in the container formats we ship
// (WebM/Matroska, MP4, Ogg) are opened, and pictures beyond 4096 x 4096 are refused, so a file
// from elsewhere cannot make the demuxer reach out or the decoder allocate without bound.
// Not thread-safe: one thread decodes it at a time.
class MediaFile {
 public:
  static constexpr int kMaxSide = 4096;

  struct Frame {
    double seconds = 0;  // presentation time from the start of the video
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // reused from call to call: the caller keeps the capacity
  };
  enum class Read { Frame, End, Failed };

  MediaFile();
  ~MediaFile();
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  // False with error() set when the file is not one we can play.
  bool Open(const std::filesystem::path& path);
  const std::string& error() const { return error_; }

  int width() const;
  int height() const;
  double duration() const;         // seconds; 0 when the container does not say
  double frameSeconds() const;     // the time one frame is shown (1/30 when the file does not say)

  // The next frame into `frame`; End after the last one; Failed (error() set) on a broken stream.
  Read Next(Frame& frame);
  // Back to the first frame; false (error() set) when the file cannot seek.
  bool Rewind();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

// A video's sound track decoded whole, as interleaved float samples of one or two channels at the
// track's own rate (the mixer resamples). Videos are short (questions, house ads), so the whole
// track is at most kMaxSeconds; the rest of a longer one is left out.
struct AudioTrack {
  static constexpr double kMaxSeconds = 300;

  std::vector<float> samples;
  int channels = 0;
  int sampleRate = 0;

  // False with `error` set when the file has a sound track that cannot be decoded; true with no
  // samples when it has none.
  static bool Decode(const std::filesystem::path& path, AudioTrack& track, std::string& error);
};

}  // namespace vz
