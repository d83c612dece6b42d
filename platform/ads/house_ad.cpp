/*
 * Fetches one ad in two steps: a JSON answer that describes it, then the picture or video that the
 * answer names. Each failure ends the routine early with a HouseAd that carries only an error
 * text. `loaded` is set last, so a caller that sees it true has media that has been decoded or
 * opened.
 */
#include "platform/ads/house_ad.h"

#include <nlohmann/json.hpp>

#include <span>

#include "platform/net/url_escape.h"
#include "platform/net/web_request.h"
#include "platform/render/pixel_picture.h"
#include "platform/storage/atomic_file.h"
#include "platform/video/media_file.h"
#include "platform/video/picture_decoder.h"

namespace vz {
namespace {

const char* FormatName(HouseAd::Format format) {
  switch (format) {
    case HouseAd::Format::Banner: return "banner";
    case HouseAd::Format::Interstitial: return "interstitial";
    case HouseAd::Format::Rewarded: return "rewarded";
  }
  return "";
}

HouseAd Failed(std::string why) {
  HouseAd ad;
  ad.error = std::move(why);
  return ad;
}

// A missing key and a value that is not a text both give an empty string, so the caller needs no
// separate check.
std::string Text(const nlohmann::json& answer, const char* key) {
  auto it = answer.find(key);
  return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

RoutineOf<HouseAd> HouseAd::Load(std::string base, std::string unitId, Format format, std::filesystem::path videoFile) {
  if (base.empty()) co_return Failed("no ads address is set");
  // Escaped so that a character with a meaning in addresses cannot change the path.
  WebRequest ask = WebRequest::Get(base + "/v1/ads/" + EscapeURL(unitId));
  if (!co_await ask) co_return Failed(ask.error());
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so fails
  // the next test.
  nlohmann::json answer = nlohmann::json::parse(ask.bytes(), nullptr, false);
  if (!answer.is_object()) co_return Failed("the answer is not an ad");
  // An answer without a format gives an empty text, which matches none of the three names and is
  // refused here as well.
  if (Text(answer, "format") != FormatName(format))
    co_return Failed(std::string("the unit does not serve a ") + FormatName(format));

  const bool rewarded = format == Format::Rewarded;
  WebRequest media = WebRequest::Get(Text(answer, rewarded ? "video" : "picture"));
  if (!co_await media) co_return Failed(media.error());
  const std::string& bytes = media.bytes();
  // A view, not a copy: the bytes belong to `media`, which must live until they are written or
  // decoded below.
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());

  HouseAd ad;
  ad.target = Text(answer, "target");
  if (rewarded) {
    std::error_code written;
    if (!WriteFileAtomically(videoFile, data, &written)) co_return Failed("the video cannot be kept: " + written.message());
    MediaFile probe;
    // Opening the file just written shows a broken video as a failed load, before any screen is
    // built for it.
    if (!probe.Open(videoFile)) co_return Failed("the video cannot be played: " + probe.error());
    ad.video = std::move(videoFile);
  } else {
    std::string why;
    std::shared_ptr<PixelPicture> pixels = PictureDecoder::Decode(data, why);
    if (!pixels) co_return Failed("the picture cannot be shown: " + why);
    ad.picture = Sprite::FromPixels(std::move(pixels), unitId);
  }
  ad.loaded = true;
  co_return ad;
}

}  // namespace vz
