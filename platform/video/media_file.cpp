/*
 * Reads a local video file through FFmpeg in two independent ways: picture by picture for showing,
 * and the whole sound track at once. Open finds and checks the picture track and prepares a
 * decoder; Next then pulls packets through DecodeNext, gives the frame a time that never runs
 * backwards, and converts it to ARGB. Rewind seeks to the start and resets the decoder, so Next
 * can run through the file again. AudioTrack::Decode opens a container of its own, so it does not
 * move the position of a MediaFile on the same path; it shares DecodeNext and the timestamp-free
 * draining at the end.
 */
#include "platform/video/media_file.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/video/ffmpeg_support.h"

namespace vz {
namespace {

using ffmpeg::Av;

static_assert(std::endian::native == std::endian::little, "FFmpeg's BGRA bytes are read as ARGB words");

// OpenDecoder is given these lists, so a track in a codec outside its list is refused even where
// the FFmpeg build could decode it.
constexpr AVCodecID kPictureCodecs[] = {AV_CODEC_ID_VP8, AV_CODEC_ID_VP9, AV_CODEC_ID_H264, AV_CODEC_ID_AV1,
                                        AV_CODEC_ID_THEORA};
constexpr AVCodecID kSoundCodecs[] = {AV_CODEC_ID_OPUS, AV_CODEC_ID_VORBIS, AV_CODEC_ID_AAC,
                                      AV_CODEC_ID_MP3,  AV_CODEC_ID_FLAC,   AV_CODEC_ID_PCM_S16LE};

// Seconds from the stream's first timestamp, or `fallback` where the frame carries none.
double SecondsOf(const AVStream& stream, std::int64_t timestamp, double fallback) {
  if (timestamp == AV_NOPTS_VALUE) return fallback;
  // Some streams begin at a timestamp other than zero. With a time base of 1/1000 and a start of
  // 500, timestamp 1500 gives 1.0 second, and timestamp 400 gives -0.1, which is raised to 0.
  std::int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
  return std::max(0.0, static_cast<double>(timestamp - start) * av_q2d(stream.time_base));
}

// Feeds the decoder from the container until it gives a frame, the stream ends or something fails.
// Returns 0 for a frame, AVERROR_EOF at the end, another negative code on a failure.
int DecodeNext(AVFormatContext& format, AVCodecContext& codec, int stream, AVPacket& packet, AVFrame& frame,
               bool& flushed) {
  for (;;) {
    // The decoder is asked before it is fed, because one packet can yield several frames or none.
    // EAGAIN means it needs more input; any other result, a frame or an error, goes to the caller.
    int result = Av().avcodec_receive_frame(&codec, &frame);
    if (result != AVERROR(EAGAIN)) return result;
    // After draining has begun the decoder takes no more packets until Rewind flushes it, so a
    // request for input counts as the end.
    if (flushed) return AVERROR_EOF;
    result = Av().av_read_frame(&format, &packet);
    if (result == AVERROR_EOF) {
      Av().avcodec_send_packet(&codec, nullptr);  // drains the frames the decoder still holds
      flushed = true;
      continue;
    }
    if (result < 0) return result;
    // Packets of other tracks can still turn up here; they leave `result` at its non-negative
    // value and are just released.
    if (packet.stream_index == stream) result = Av().avcodec_send_packet(&codec, &packet);
    // av_read_frame hands over a reference with each packet, so it is released before any return
    // below.
    Av().av_packet_unref(&packet);
    // A damaged packet costs its frame; the decoder goes on with the next.
    if (result < 0 && result != AVERROR_INVALIDDATA) return result;
  }
}

}  // namespace

// Keeps the FFmpeg types out of the header. Members are destroyed in reverse order, the decoder
// before its container.
struct MediaFile::Impl {
  ffmpeg::Format format;
  ffmpeg::Codec codec;
  // Made once the file opens: only then is FFmpeg loaded.
  ffmpeg::Frame frame;
  ffmpeg::Packet packet;
  ffmpeg::Scale scale;
  int stream = -1;
  // Set once the decoder has been told that no input follows; Rewind clears it.
  bool flushed = false;
  double frameSeconds = 1.0 / 30;
  // Negative until a frame has been given in the current run through the file.
  double lastSeconds = -1;
};

MediaFile::MediaFile() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can delete Impl only where Impl is complete.
MediaFile::~MediaFile() = default;

bool MediaFile::Open(const std::filesystem::path& path) {
  // A fresh Impl drops the decoder, position and times of an earlier Open. After a failure `codec`
  // stays null, which is how Next, Rewind and the size getters know that nothing is playable.
  impl_ = std::make_unique<Impl>();
  error_.clear();
  impl_->format = ffmpeg::OpenContainer(path, error_);
  if (!impl_->format) return false;
  impl_->frame.reset(Av().av_frame_alloc());
  impl_->packet.reset(Av().av_packet_alloc());
  if (!impl_->frame || !impl_->packet) {
    error_ = "out of memory";
    return false;
  }
  AVFormatContext& format = *impl_->format;
  int stream = Av().av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0) {
    error_ = "no picture track";
    return false;
  }
  const AVStream& s = *format.streams[stream];
  const int w = s.codecpar->width, h = s.codecpar->height;
  // The size the container declares is checked before a decoder is opened for it; Next checks each
  // decoded frame again, since the two can differ.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error_ = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
  impl_->codec = ffmpeg::OpenDecoder(s, kPictureCodecs, error_);
  if (!impl_->codec) return false;
  impl_->stream = stream;
  // Only the picture track is read here: the demuxer drops the others' packets early.
  for (unsigned i = 0; i < format.nb_streams; ++i)
    if (static_cast<int>(i) != stream) format.streams[i]->discard = AVDISCARD_ALL;
  AVRational rate = Av().av_guess_frame_rate(&format, format.streams[stream], nullptr);
  // A rate of 25/1 gives 0.04 seconds. A missing rate, or one above 240 a second, leaves the
  // default of 1/30.
  if (rate.num > 0 && rate.den > 0 && av_q2d(rate) <= 240) impl_->frameSeconds = 1 / av_q2d(rate);
  return true;
}

int MediaFile::width() const { return impl_->codec ? impl_->codec->width : 0; }
int MediaFile::height() const { return impl_->codec ? impl_->codec->height : 0; }
double MediaFile::frameSeconds() const { return impl_->frameSeconds; }

double MediaFile::duration() const {
  if (!impl_->format || impl_->stream < 0) return 0;
  const AVStream& s = *impl_->format->streams[impl_->stream];
  // The track's own length, in its time base, comes first: 90000 units of 1/30000 are 3 seconds.
  // Otherwise the container's length is used, which counts in units of AV_TIME_BASE.
  if (s.duration != AV_NOPTS_VALUE && s.duration > 0) return s.duration * av_q2d(s.time_base);
  if (impl_->format->duration != AV_NOPTS_VALUE && impl_->format->duration > 0)
    return static_cast<double>(impl_->format->duration) / AV_TIME_BASE;
  return 0;
}

MediaFile::Read MediaFile::Next(Frame& out) {
  if (!impl_->codec) {
    if (error_.empty()) error_ = "not open";
    return Read::Failed;
  }
  AVFrame& frame = *impl_->frame;
  int result = DecodeNext(*impl_->format, *impl_->codec, impl_->stream, *impl_->packet, frame, impl_->flushed);
  if (result == AVERROR_EOF) return Read::End;
  if (result < 0) {
    error_ = ffmpeg::ErrorText(result);
    return Read::Failed;
  }
  if (frame.width <= 0 || frame.height <= 0 || frame.width > kMaxSide || frame.height > kMaxSide) {
    error_ = "a frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) + " pixels";
    Av().av_frame_unref(&frame);
    return Read::Failed;
  }
  const AVStream& s = *impl_->format->streams[impl_->stream];
  // A frame without a timestamp is placed one frame's time after the one before. For the first
  // frame that is -1 + 1/30, which the next line raises to 0; a second one then falls at 1/30.
  out.seconds = SecondsOf(s, frame.best_effort_timestamp, impl_->lastSeconds + impl_->frameSeconds);
  // Times never decrease within a run: a timestamp earlier than the previous frame's is raised to
  // it.
  out.seconds = std::max(out.seconds, impl_->lastSeconds < 0 ? 0.0 : impl_->lastSeconds);
  impl_->lastSeconds = out.seconds;
  out.width = frame.width;
  out.height = frame.height;
  bool converted = ffmpeg::ToArgb(frame, impl_->scale, out.pixels);
  // ToArgb has written the pixels to `out`, so the decoder's picture is released whether or not
  // the conversion worked.
  Av().av_frame_unref(&frame);
  if (!converted) {
    error_ = "the picture could not be converted";
    return Read::Failed;
  }
  return Read::Frame;
}

bool MediaFile::Rewind() {
  if (!impl_->codec) return false;
  AVFormatContext& format = *impl_->format;
  const AVStream& s = *format.streams[impl_->stream];
  std::int64_t start = s.start_time == AV_NOPTS_VALUE ? 0 : s.start_time;
  // `start` is in the track's own time base, and the backward flag lands on a seek point at or
  // before it. If that fails, the container is asked for any position up to time 0 without naming
  // a track.
  int result = Av().av_seek_frame(&format, impl_->stream, start, AVSEEK_FLAG_BACKWARD);
  if (result < 0) result = Av().avformat_seek_file(&format, -1, INT64_MIN, 0, 0, 0);
  if (result < 0) {
    error_ = "cannot go back to the start: " + ffmpeg::ErrorText(result);
    return false;
  }
  // Drops frames from the old position and ends the draining state; without this a decoder that
  // had reached the end would go on reporting it.
  Av().avcodec_flush_buffers(impl_->codec.get());
  impl_->flushed = false;
  // Without this reset Next would hold every time of the new run at the last time of the old one.
  impl_->lastSeconds = -1;
  return true;
}

bool AudioTrack::Decode(const std::filesystem::path& path, AudioTrack& track, std::string& error) {
  // The track is filled in at the very end, so after a failure it is empty.
  track = {};
  ffmpeg::Format format = ffmpeg::OpenContainer(path, error);
  if (!format) return false;
  int stream = Av().av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) return true;  // a silent video
  ffmpeg::Codec codec = ffmpeg::OpenDecoder(*format->streams[stream], kSoundCodecs, error);
  if (!codec) return false;
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;

  AVChannelLayout in{};
  // A track may give a channel count without saying which speakers they are, or an invalid layout.
  // The default layout for that count, at least one channel, stands in for it.
  if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || Av().av_channel_layout_check(&codec->ch_layout) == 0)
    Av().av_channel_layout_default(&in, std::max(1, codec->ch_layout.nb_channels));
  else
    Av().av_channel_layout_copy(&in, &codec->ch_layout);
  // Mono stays mono, and anything wider is mixed down: six channels become two.
  const int channels = std::min(2, in.nb_channels);
  AVChannelLayout outLayout{};
  Av().av_channel_layout_default(&outLayout, channels);
  const int rate = codec->sample_rate;
  if (rate <= 0 || rate > 384000) {
    Av().av_channel_layout_uninit(&in);
    error = "a sound track at " + std::to_string(rate) + " Hz";
    return false;
  }
  SwrContext* raw = nullptr;
  // Input and output rates are equal, so only the sample format and the channels change.
  // AV_SAMPLE_FMT_FLT is the interleaved form, which is why one output pointer is enough in
  // `append`.
  int result = Av().swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, rate, &in, codec->sample_fmt, rate, 0, nullptr);
  Av().av_channel_layout_uninit(&in);
  ffmpeg::Resample resample(raw);
  if (result >= 0) result = Av().swr_init(resample.get());
  if (result < 0) {
    error = ffmpeg::ErrorText(result);
    return false;
  }

  ffmpeg::Frame frame(Av().av_frame_alloc());
  ffmpeg::Packet packet(Av().av_packet_alloc());
  // Counted in floats, not seconds: 300 seconds of stereo at 48000 Hz are 28,800,000.
  const std::size_t limit = static_cast<std::size_t>(kMaxSeconds * rate) * static_cast<std::size_t>(channels);
  std::vector<float> samples;
  bool flushed = false;
  auto append = [&](const std::uint8_t** input, int count) {
    // An upper bound per channel, so the vector is grown by this much first and cut back to what
    // was really written.
    int room = Av().swr_get_out_samples(resample.get(), count);
    if (room <= 0) return true;
    std::size_t at = samples.size();
    samples.resize(at + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
    // Taken after the resize, which may have moved the storage.
    auto* output = reinterpret_cast<std::uint8_t*>(samples.data() + at);
    int got = Av().swr_convert(resample.get(), &output, room, input, count);
    samples.resize(at + static_cast<std::size_t>(std::max(got, 0)) * static_cast<std::size_t>(channels));
    return got >= 0;
  };
  // The limit is tested between frames, so the last frame may pass it; the excess is cut off
  // below.
  while (samples.size() < limit) {
    result = DecodeNext(*format, *codec, stream, *packet, *frame, flushed);
    if (result == AVERROR_EOF) break;
    if (result < 0) {
      error = ffmpeg::ErrorText(result);
      return false;
    }
    bool ok = append(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    Av().av_frame_unref(frame.get());
    if (!ok) {
      error = "the sound could not be converted";
      return false;
    }
  }
  append(nullptr, 0);  // what the resampler still holds
  if (samples.size() > limit) samples.resize(limit);
  track.samples = std::move(samples);
  track.channels = channels;
  track.sampleRate = rate;
  return true;
}

}  // namespace vz
