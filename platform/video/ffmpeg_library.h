#pragma once

// FFmpeg's entry points, loaded with dlopen when the first picture or video is decoded. Linked
// into the app, FFmpeg and the codec libraries it pulls in would be resident in every run (about
// 13 MB), though most runs never play a video. Only this folder's sources include this header.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <string>

namespace vz::ffmpeg {

// Every function we call, by the library that defines it (an index into Library::kFiles).
#define VZ_FFMPEG_FUNCTIONS(X)                                                                     \
  X(0, av_strerror) X(0, av_log_set_level) X(0, av_dict_set) X(0, av_dict_free) X(0, av_frame_alloc) \
  X(0, av_frame_free) X(0, av_frame_unref) X(0, av_channel_layout_check) X(0, av_channel_layout_default) \
  X(0, av_channel_layout_copy) X(0, av_channel_layout_uninit)                                     \
  X(1, avcodec_find_decoder) X(1, avcodec_get_name) X(1, avcodec_alloc_context3) X(1, avcodec_free_context) \
  X(1, avcodec_parameters_to_context) X(1, avcodec_open2) X(1, avcodec_send_packet)                \
  X(1, avcodec_receive_frame) X(1, avcodec_flush_buffers) X(1, av_packet_alloc) X(1, av_packet_free) \
  X(1, av_packet_unref)                                                                             \
  X(2, avformat_open_input) X(2, avformat_find_stream_info) X(2, avformat_close_input)             \
  X(2, av_find_best_stream) X(2, av_read_frame) X(2, av_seek_frame) X(2, avformat_seek_file)        \
  X(2, av_guess_frame_rate)                                                                         \
  X(3, sws_getCachedContext) X(3, sws_freeContext) X(3, sws_scale)                                 \
  X(4, swr_alloc_set_opts2) X(4, swr_init) X(4, swr_free) X(4, swr_get_out_samples) X(4, swr_convert)

struct Library {
  // The shared objects by the names the headers we build with were made for (their SONAMEs).
  static const std::array<std::string, 5> kFiles;

#define VZ_FFMPEG_POINTER(file, name) decltype(&::name) name = nullptr;
  VZ_FFMPEG_FUNCTIONS(VZ_FFMPEG_POINTER)
#undef VZ_FFMPEG_POINTER

  // FFmpeg, loaded on the first call (from any thread); null with `error` saying which library
  // or function is missing when it cannot be. A failure is remembered: it says the same each time.
  static const Library* Load(std::string& error);
  // The same from the given files: what Load does, for a set that may not all be there.
  static bool LoadFrom(const std::array<std::string, 5>& files, Library& into, std::string& error);
};

// The loaded library; only after Load has returned it (an open container, decoder or frame means so).
const Library& Av();

}  // namespace vz::ffmpeg
