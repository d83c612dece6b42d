/*
 * Reads a sound file as interleaved 16-bit frames, sending them through a libsamplerate converter
 * only when the file's rate differs from the one asked for. Open settles which path applies, and
 * Read follows it; Skip goes through Read too, so skipping leaves file and converter just where
 * playing would have. Leftover input and the converter's filter history carry over between calls,
 * so Rewind has to clear them along with the file position. The static Convert uses none of this
 * state and handles a whole block in one go.
 */
#include "platform/audio/clip_decoder.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_file.h"

namespace vz {

namespace {
// Band-limited to 90 % of the lower Nyquist frequency with no audible aliasing, at a few percent
// of a core for a stereo track; the best converter costs several times that for no audible gain.
constexpr int kConverter = SRC_SINC_MEDIUM_QUALITY;
constexpr int64_t kInputFrames = 2048;

// The clamp is needed because full scale does not fit: 1.0 gives 32768 and is held at 32767, while
// -1.0 gives -32768 exactly. Filtering can also overshoot the input's peaks.
int16_t ToSample(float x) { return static_cast<int16_t>(std::clamp(std::lrint(x * 32768.0f), -32768L, 32767L)); }
}  // namespace

struct ClipDecoder::Impl {
  SoundFile file;
  std::string error;
  int outputRate = 0;
  SRC_STATE* converter = nullptr;
  std::vector<float> input;   // decoded frames waiting for the converter
  // The unused part of `input`, counted in frames, not samples.
  int64_t inputStart = 0, inputFrames = 0;
  bool inputEnded = false;    // the file gave all it has; the converter is being drained
  std::vector<float> output;
  std::vector<int16_t> dropped;

  ~Impl() {
    if (converter) src_delete(converter);
  }

  // Refills `input` only once the converter has used all of it, so a call may stop mid-block and
  // the next one resumes there. From 44100 to 48000 Hz, a block of 2048 frames becomes about 2229.
  int64_t Convert(int16_t* out, int64_t count) {
    const int ch = file.channels();
    int64_t produced = 0;
    while (produced < count) {
      if (inputFrames == 0 && !inputEnded) {
        inputStart = 0;
        inputFrames = file.Read(input.data(), kInputFrames);
        inputEnded = inputFrames == 0;
      }
      SRC_DATA data{};
      data.data_in = input.data() + inputStart * ch;
      data.input_frames = static_cast<long>(inputFrames);
      data.data_out = output.data();
      // Bounded by the size of `output` and by what the caller still wants, so no converted frame
      // is ever left over to keep.
      data.output_frames = static_cast<long>(std::min<int64_t>(count - produced, kInputFrames * 4));
      // Makes the converter give out the tail still held in its filter.
      data.end_of_input = inputEnded ? 1 : 0;
      data.src_ratio = static_cast<double>(outputRate) / file.sampleRate();
      if (src_process(converter, &data) != 0) break;
      inputStart += data.input_frames_used;
      inputFrames -= data.input_frames_used;
      for (long i = 0; i < data.output_frames_gen * ch; ++i) out[produced * ch + i] = ToSample(output[i]);
      produced += data.output_frames_gen;
      // No output alone is not the end: the converter may take input first to fill its filter.
      // Only when the input has ended as well is it drained.
      if (data.output_frames_gen == 0 && data.input_frames_used == 0 && inputEnded) break;
    }
    return produced;
  }
};

ClipDecoder::ClipDecoder() : impl_(std::make_unique<Impl>()) {}
ClipDecoder::~ClipDecoder() = default;

bool ClipDecoder::Open(const std::filesystem::path& path, int outputRate) {
  // A new Impl drops the earlier file, converter and error together, so a decoder can be opened
  // again.
  impl_ = std::make_unique<Impl>();
  Impl& d = *impl_;
  if (!d.file.Open(path)) {
    d.error = d.file.error();
    return false;
  }
  d.outputRate = outputRate > 0 ? outputRate : d.file.sampleRate();
  // With equal rates `converter` stays null, which is what sends Read straight to the file.
  if (d.outputRate == d.file.sampleRate()) return true;
  int error = 0;
  d.converter = src_new(kConverter, d.file.channels(), &error);
  if (!d.converter) {
    d.error = src_strerror(error);
    return false;
  }
  d.input.resize(static_cast<std::size_t>(kInputFrames) * d.file.channels());
  d.output.resize(static_cast<std::size_t>(kInputFrames) * 4 * d.file.channels());
  return true;
}

const std::string& ClipDecoder::error() const { return impl_->error; }
int ClipDecoder::channels() const { return impl_->file.channels(); }
int ClipDecoder::fileRate() const { return impl_->file.sampleRate(); }
int64_t ClipDecoder::fileFrames() const { return impl_->file.frames(); }

int64_t ClipDecoder::Read(int16_t* out, int64_t count) {
  if (!impl_->file.isOpen() || count <= 0) return 0;
  if (!impl_->converter) {
    // Read to the end rather than to the declared count, which some formats only estimate.
    int64_t got = 0;
    while (got < count) {
      int64_t n = impl_->file.Read(out + got * channels(), count - got);
      if (n <= 0) break;
      got += n;
    }
    return got;
  }
  return impl_->Convert(out, count);
}

int64_t ClipDecoder::Skip(int64_t count) {
  constexpr int64_t kChunk = 1024;
  // At least one channel, so the buffer is not empty even if the file reports none.
  impl_->dropped.resize(static_cast<std::size_t>(kChunk) * std::max(channels(), 1));
  int64_t skipped = 0;
  while (skipped < count) {
    int64_t n = Read(impl_->dropped.data(), std::min(kChunk, count - skipped));
    if (n <= 0) break;
    skipped += n;
  }
  return skipped;
}

bool ClipDecoder::Rewind() {
  Impl& d = *impl_;
  // The file goes first: if it cannot rewind, the converter and its waiting input stay as they
  // were.
  if (!d.file.Rewind()) return false;
  if (d.converter) src_reset(d.converter);
  d.inputStart = d.inputFrames = 0;
  d.inputEnded = false;
  return true;
}

std::vector<float> ClipDecoder::Convert(std::span<const float> interleaved, int channels, int fromRate, int toRate) {
  if (fromRate == toRate || interleaved.empty() || channels < 1) return {interleaved.begin(), interleaved.end()};
  const double ratio = static_cast<double>(toRate) / fromRate;
  const auto frames = static_cast<long>(interleaved.size() / channels);
  // Room for the rounded-up length plus 16 frames of slack: 100 frames from 44100 to 48000 Hz give
  // 108.8, so 109 + 16 = 125. The resize below trims it to what was produced.
  std::vector<float> out(static_cast<std::size_t>(std::ceil(frames * ratio) + 16) * channels);
  SRC_DATA data{};
  data.data_in = interleaved.data();
  data.input_frames = frames;
  data.data_out = out.data();
  data.output_frames = static_cast<long>(out.size() / channels);
  data.end_of_input = 1;
  data.src_ratio = ratio;
  if (src_simple(&data, kConverter, channels) != 0) return {};
  out.resize(static_cast<std::size_t>(data.output_frames_gen) * channels);
  return out;
}

}  // namespace vz
