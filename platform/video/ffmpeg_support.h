#pragma once

// The few helpers over FFmpeg that media_file.cpp and picture_decoder.cpp share. Only this
// folder's sources include it: no header outside platform/video sees FFmpeg.

#include "platform/video/ffmpeg_library.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vz::ffmpeg {

struct FormatClose {
  void operator()(AVFormatContext* c) const { Av().avformat_close_input(&c); }
};
struct CodecFree {
  void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { Av().av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { Av().av_packet_free(&p); }
};
struct ScaleFree {
  void operator()(SwsContext* s) const { Av().sws_freeContext(s); }
};
struct ResampleFree {
  void operator()(SwrContext* s) const { Av().swr_free(&s); }
};
using Format = std::unique_ptr<AVFormatContext, FormatClose>;
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Scale = std::unique_ptr<SwsContext, ScaleFree>;
using Resample = std::unique_ptr<SwrContext, ResampleFree>;

std::string ErrorText(int code);

// Whether a regular file stands at the path (a FIFO or a device would block or stream forever);
// `error` says what stands there otherwise ("missing", "not a regular file").
bool RegularFile(const std::filesystem::path& path, std::string& error);

// The container of a local regular file in one of the formats we ship, its streams read (FFmpeg
// loaded first); null with `error` set otherwise.
Format OpenContainer(const std::filesystem::path& path, std::string& error);

// A decoder for the stream, single-threaded; null with `error` set when its codec is not one of
// `allowed` (a null-terminated list) or it does not open.
Codec OpenDecoder(const AVStream& stream, std::span<const AVCodecID> allowed, std::string& error);

// The decoded picture as ARGB rows (BGRA bytes on our little-endian machines), width * height of
// them, in `out` (its storage is reused); `scale` is kept between calls.
bool ToArgb(const AVFrame& frame, Scale& scale, std::vector<std::uint32_t>& out);

}  // namespace vz::ffmpeg
