/*
 * Turns the bytes of a PNG or JPEG into a PixelPicture by running them through an FFmpeg decoder
 * as a single packet. Decode recognises the format from the leading bytes, checks the limits,
 * decodes one frame and converts it to ARGB. DecodeFile checks and reads a file, then hands its
 * bytes to Decode. Both report failure as null with `error` set.
 */
#include "platform/video/picture_decoder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/render/pixel_picture.h"
#include "platform/video/ffmpeg_support.h"
#include "platform/video/media_file.h"

namespace vz {
namespace {

using ffmpeg::Av;

// PNG needs its full eight-byte signature, JPEG its first three bytes. The sizes are tested first,
// so short or empty input gives AV_CODEC_ID_NONE.
AVCodecID FormatOf(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return AV_CODEC_ID_PNG;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return AV_CODEC_ID_MJPEG;
  return AV_CODEC_ID_NONE;
}

}  // namespace

std::shared_ptr<PixelPicture> PictureDecoder::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  const AVCodecID id = FormatOf(bytes);
  if (id == AV_CODEC_ID_NONE) {
    error = "not a PNG or JPEG picture";
    return nullptr;
  }
  if (bytes.size() > kMaxFileBytes) {
    error = "larger than 32 MiB";
    return nullptr;
  }
  // FFmpeg is loaded after the cheap checks, so bytes that are no picture are refused without it.
  if (!ffmpeg::Library::Load(error)) return nullptr;
  const AVCodec* decoder = Av().avcodec_find_decoder(id);
  ffmpeg::Codec codec(decoder ? Av().avcodec_alloc_context3(decoder) : nullptr);
  if (!codec) {
    error = "no decoder";
    return nullptr;
  }
  codec->thread_count = 1;
  // Refused by the decoder before it allocates the picture.
  codec->max_pixels = static_cast<std::int64_t>(MediaFile::kMaxSide) * MediaFile::kMaxSide;
  // `result` carries through the steps below: each runs only if the one before succeeded, and the
  // first failure is the one reported.
  int result = Av().avcodec_open2(codec.get(), decoder, nullptr);
  ffmpeg::Packet packet(Av().av_packet_alloc());
  ffmpeg::Frame frame(Av().av_frame_alloc());
  // The packet needs its padding after the bytes.
  std::vector<std::uint8_t> padded(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  std::copy(bytes.begin(), bytes.end(), padded.begin());
  if (result >= 0) {
    // The packet merely points into `padded`, which keeps ownership and must outlive the send. The
    // size leaves the padding out, and fits an int because of the 32 MiB limit.
    packet->data = padded.data();
    packet->size = static_cast<int>(bytes.size());
    result = Av().avcodec_send_packet(codec.get(), packet.get());
  }
  if (result >= 0) {
    // Tells the decoder that no more input follows, so it gives out a picture it may be holding
    // instead of asking for another packet.
    Av().avcodec_send_packet(codec.get(), nullptr);
    result = Av().avcodec_receive_frame(codec.get(), frame.get());
  }
  if (result < 0) {
    error = ffmpeg::ErrorText(result);
    return nullptr;
  }
  if (frame->width <= 0 || frame->height <= 0 || frame->width > MediaFile::kMaxSide ||
      frame->height > MediaFile::kMaxSide) {
    error = "a picture of " + std::to_string(frame->width) + " x " + std::to_string(frame->height) + " pixels";
    return nullptr;
  }
  std::vector<std::uint32_t> pixels;
  ffmpeg::Scale scale;
  if (!ffmpeg::ToArgb(*frame, scale, pixels)) {
    error = "the picture could not be converted";
    return nullptr;
  }
  // The top byte of each word is alpha. A single pixel such as 0x80FF0000, with alpha 0x80, makes
  // the picture not opaque.
  const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
  auto picture = std::make_shared<PixelPicture>();
  picture->Swap(frame->width, frame->height, pixels, opaque);
  return picture;
}

std::shared_ptr<PixelPicture> PictureDecoder::DecodeFile(const std::filesystem::path& path, std::string& error) {
  if (!ffmpeg::RegularFile(path, error)) return nullptr;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // Tested before the buffer is allocated, so an oversized file is never read into memory.
  if (ec || size > kMaxFileBytes) {
    error = ec ? ec.message() : "larger than 32 MiB";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  // Fails if the file has become shorter since its size was taken. An empty file passes here, and
  // Decode then refuses it as neither PNG nor JPEG.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "could not be read";
    return nullptr;
  }
  return Decode(bytes, error);
}

}  // namespace vz
