#include "platform/video/ffmpeg_support.h"

#include <algorithm>
#include <system_error>

namespace vz::ffmpeg {
namespace {

// Demuxers by the names FFmpeg gives them; anything else is refused before it is probed.
constexpr const char* kFormats = "matroska,webm,mov,mp4,ogg";
// Decoders the demuxers may try while they read the streams' parameters.
constexpr const char* kCodecs = "vp8,vp9,h264,av1,theora,opus,vorbis,aac,mp3,flac,pcm_s16le";

}  // namespace

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Av().av_strerror(code, text, sizeof text);
  return text;
}

bool RegularFile(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "missing";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "not a regular file";
    return false;
  }
  return true;
}

Format OpenContainer(const std::filesystem::path& path, std::string& error) {
  if (!RegularFile(path, error) || !Library::Load(error)) return nullptr;
  AVDictionary* options = nullptr;
  Av().av_dict_set(&options, "protocol_whitelist", "file", 0);
  Av().av_dict_set(&options, "format_whitelist", kFormats, 0);
  Av().av_dict_set(&options, "codec_whitelist", kCodecs, 0);
  AVFormatContext* raw = nullptr;
  int result = Av().avformat_open_input(&raw, path.c_str(), nullptr, &options);
  Av().av_dict_free(&options);
  if (result < 0) {
    error = ErrorText(result);
    return nullptr;
  }
  Format format(raw);
  if ((result = Av().avformat_find_stream_info(format.get(), nullptr)) < 0) {
    error = ErrorText(result);
    return nullptr;
  }
  return format;
}

Codec OpenDecoder(const AVStream& stream, std::span<const AVCodecID> allowed, std::string& error) {
  const AVCodecID id = stream.codecpar->codec_id;
  if (std::find(allowed.begin(), allowed.end(), id) == allowed.end()) {
    error = std::string("codec not played: ") + Av().avcodec_get_name(id);
    return nullptr;
  }
  const AVCodec* decoder = Av().avcodec_find_decoder(id);
  if (!decoder) {
    error = std::string("no decoder for ") + Av().avcodec_get_name(id);
    return nullptr;
  }
  Codec codec(Av().avcodec_alloc_context3(decoder));
  int result = codec ? Av().avcodec_parameters_to_context(codec.get(), stream.codecpar) : AVERROR(ENOMEM);
  if (result >= 0) {
    // One thread: the player already decodes on a thread of its own, and a frame's cost is small.
    codec->thread_count = 1;
    codec->pkt_timebase = stream.time_base;
    result = Av().avcodec_open2(codec.get(), decoder, nullptr);
  }
  if (result < 0) {
    error = ErrorText(result);
    return nullptr;
  }
  return codec;
}

bool ToArgb(const AVFrame& frame, Scale& scale, std::vector<std::uint32_t>& out) {
  SwsContext* context = Av().sws_getCachedContext(scale.release(), frame.width, frame.height,
                                             static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                             AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  scale.reset(context);
  if (!context) return false;
  // swscale's vector code writes a little past the end of the last row: room for it, kept as
  // capacity when the size is set back.
  constexpr std::size_t kSlackPixels = 64;
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  out.resize(pixels + kSlackPixels);
  std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(out.data())};
  int strides[1] = {frame.width * 4};
  const bool whole = Av().sws_scale(context, frame.data, frame.linesize, 0, frame.height, planes, strides) == frame.height;
  out.resize(pixels);
  return whole;
}

}  // namespace vz::ffmpeg
