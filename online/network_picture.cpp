#include "online/network_picture.h"

#include <algorithm>
#include <array>

#include "platform/engine/service.h"
#include "platform/net/web_client.h"
#include "platform/net/web_request.h"
#include "platform/ui/picture_header.h"

namespace vz {
namespace {

// A PNG ends with its IEND chunk; a cut one lacks it.
bool WholePng(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 12> kEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  return bytes.size() >= kEnd.size() && std::equal(kEnd.begin(), kEnd.end(), bytes.end() - kEnd.size());
}

// A JPEG ends with its end-of-image marker, which the coded data cannot hold (a 0xFF there is
// always followed by 0 or a restart marker); some writers pad a few bytes after it.
bool WholeJpeg(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kPadding = 64;
  const std::size_t from = bytes.size() > kPadding + 2 ? bytes.size() - kPadding - 2 : 0;
  for (std::size_t i = bytes.size(); i >= from + 2; --i)
    if (bytes[i - 2] == 0xFF && bytes[i - 1] == 0xD9) return true;
  return false;
}

}  // namespace

std::string NetworkPicture::Refusal(std::span<const std::uint8_t> bytes) {
  auto header = PictureHeader::Read(bytes);
  if (!header) return "not a PNG or JPEG picture";
  const std::string size = std::to_string(header->width) + " x " + std::to_string(header->height);
  if (header->width <= 0 || header->height <= 0) return "a picture of no size, " + size;
  if (header->width > kMaxSide || header->height > kMaxSide) return "a picture too large to show, " + size;
  const bool whole = header->format == PictureHeader::Format::Png ? WholePng(bytes) : WholeJpeg(bytes);
  if (!whole) return "a picture cut short";
  return {};
}

RoutineOf<NetworkPicture> NetworkPicture::Download(std::string url) {
  NetworkPicture picture;
  WebRequest request = WebRequest::Get(url);
  WebLimits limits = Service<WebClient>::Get() ? Service<WebClient>::Get()->limits() : WebLimits{};
  limits.maxBodyBytes = std::min(limits.maxBodyBytes, kMaxBytes);
  request.SetLimits(limits);
  if (!co_await request) {
    picture.error = request.error();
    co_return picture;
  }
  const std::string& body = request.bytes();
  std::vector<std::uint8_t> bytes(body.begin(), body.end());
  picture.error = Refusal(bytes);
  if (picture.error.empty()) picture.sprite = Sprite::FromBytes(std::move(bytes), url.substr(url.rfind('/') + 1));
  co_return picture;
}

}  // namespace vz
