#include "platform/audio/sound_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vz {

struct SoundFile::Impl {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  int outChannels = 0;
  std::string error;
  // Frames of a file with more than two channels, before folding.
  std::vector<int16_t> wide;
  std::vector<float> wideFloat;

  ~Impl() {
    if (file) sf_close(file);
  }
};

SoundFile::SoundFile() : impl_(std::make_unique<Impl>()) {}
SoundFile::~SoundFile() = default;

bool SoundFile::Open(const std::filesystem::path& path) {
  impl_ = std::make_unique<Impl>();
  // Opened without blocking and read only as a regular file: a FIFO among the clips would
  // otherwise hold up the loading for good.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    impl_->error = fd < 0 ? std::strerror(errno) : "not a regular file";
    if (fd >= 0) ::close(fd);
    return false;
  }
  impl_->file = sf_open_fd(fd, SFM_READ, &impl_->info, SF_TRUE);
  if (!impl_->file) {
    impl_->error = sf_strerror(nullptr);
    return false;
  }
  if (impl_->info.channels < 1 || impl_->info.samplerate < 1) {
    impl_->error = "no audio channels";
    sf_close(impl_->file);
    impl_->file = nullptr;
    return false;
  }
  // Float sources (Vorbis, MP3, float WAV) clip at full scale instead of wrapping around.
  sf_command(impl_->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  impl_->outChannels = std::min(impl_->info.channels, 2);
  return true;
}

bool SoundFile::isOpen() const { return impl_->file != nullptr; }
const std::string& SoundFile::error() const { return impl_->error; }
int64_t SoundFile::frames() const { return impl_->file ? impl_->info.frames : 0; }
int SoundFile::channels() const { return impl_->outChannels; }
int SoundFile::sampleRate() const { return impl_->file ? impl_->info.samplerate : 0; }

namespace {

sf_count_t ReadFrames(SNDFILE* file, int16_t* out, sf_count_t count) { return sf_readf_short(file, out, count); }
sf_count_t ReadFrames(SNDFILE* file, float* out, sf_count_t count) { return sf_readf_float(file, out, count); }

// Reads frames of any channel count as one or two: even channels to the left, odd ones to the
// right, averaged.
template <class Sample>
int64_t ReadFolded(SNDFILE* file, int fileChannels, std::vector<Sample>& wide, Sample* out, int64_t count) {
  if (fileChannels <= 2) return ReadFrames(file, out, count);
  wide.resize(static_cast<std::size_t>(count) * fileChannels);
  int64_t got = ReadFrames(file, wide.data(), count);
  for (int64_t f = 0; f < got; ++f) {
    const Sample* in = wide.data() + f * fileChannels;
    double sum[2] = {0, 0};
    int n[2] = {0, 0};
    for (int c = 0; c < fileChannels; ++c) {
      sum[c & 1] += in[c];
      ++n[c & 1];
    }
    out[f * 2] = static_cast<Sample>(sum[0] / n[0]);
    out[f * 2 + 1] = static_cast<Sample>(sum[1] / n[1]);
  }
  return got;
}

}  // namespace

int64_t SoundFile::Read(int16_t* out, int64_t count) {
  if (!impl_->file || count <= 0) return 0;
  return ReadFolded(impl_->file, impl_->info.channels, impl_->wide, out, count);
}

int64_t SoundFile::Read(float* out, int64_t count) {
  if (!impl_->file || count <= 0) return 0;
  return ReadFolded(impl_->file, impl_->info.channels, impl_->wideFloat, out, count);
}

bool SoundFile::Rewind() { return impl_->file && sf_seek(impl_->file, 0, SEEK_SET) == 0; }

}  // namespace vz
