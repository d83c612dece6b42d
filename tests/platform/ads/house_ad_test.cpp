/*
 * Checks how a house ad is requested, what counts as a failed load, where the rewarded video is
 * kept and which target addresses are opened. Most loads go to a small server whose answer and
 * media the test sets, while the shipped video comes from the fixture's backend. LoadFrom runs the
 * loading coroutine on an object in the active scene and passes frames until it ends. The server's
 * record then shows exactly what was sent.
 */
#include "platform/ads/house_ad.h"

#include <httplib.h>

#include <fstream>
#include <mutex>
#include <set>

#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/log.h"
#include "platform/video/media_file.h"
#include "tests/platform/ads/ads_fixture.h"
#include "tests/platform/net/local_server.h"

namespace vz {
namespace {

// A makers' server of the test's own: it records every request and serves what the test says.
class AdServer {
 public:
  // The handlers read answer and media when a request arrives, so a test may change both between
  // two loads without restarting the server.
  AdServer() {
    local.server().Get(R"(/v1/ads/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content(answer, "application/json");
    });
    local.server().Get("/media", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content(media, "application/octet-stream");
    });
    local.Start();
  }
  // An address with no path, to which the ad and media routes are appended. It is usable from
  // construction on, as the constructor has started the server.
  std::string base() { return local.Url(""); }

  void Record(const httplib::Request& req) {
    // Handlers may run on several server threads at once, and the vector cannot take two
    // insertions at the same time.
    std::lock_guard lock(mutex);
    requests.push_back(req);
  }

  std::string answer, media;
  std::mutex mutex;
  std::vector<httplib::Request> requests;
  // Declared last and so destroyed first, before the strings, mutex and vector that its handlers
  // use.
  test::LocalServer<> local;
};

class HouseAdTest : public test::AdsFixture {
 protected:
  // Loads the unit's ad from the test's server.
  HouseAd LoadFrom(AdServer& server, const std::string& unit, HouseAd::Format format) {
    HouseAd result;
    bool done = false;
    // An empty component that exists only because a coroutine needs one to run on.
    struct Holder : Behaviour {};
    auto& holder = SceneManager::GetActiveScene()->CreateObject("holder").AddComponent<Holder>();
    // Everything is passed as a parameter and nothing captured: parameters live in the coroutine's
    // frame, while captures would vanish with the temporary lambda at the end of this statement.
    // The last two are references to locals of LoadFrom, which is why it keeps running frames
    // until the coroutine is done.
    holder.StartCoroutine([](std::string base, std::string adUnit, HouseAd::Format adFormat, std::filesystem::path file,
                             HouseAd& loaded, bool& finished) -> Routine {
      loaded = co_await HouseAd::Load(base, adUnit, adFormat, file);
      finished = true;
    }(server.base(), unit, format, cache.path / "video.webm", result, done));
    // Ends as soon as the load does, and after ten frames at the latest, so a load that hangs
    // fails the check below instead of blocking the run.
    for (int i = 0; i < 10 && !done; ++i) Frames(1);
    EXPECT_TRUE(done);
    return result;
  }
};

TEST_F(HouseAdTest, ARequestNamesItsUnitAndCarriesNothingAboutTheUser) {
  AdServer server;
  server.answer = R"({"format": "banner", "picture": ")" + server.base() + R"(/media", "target": ""})";
  std::ifstream png(std::string(VZ_SOURCE_DIR) + "/assets/Pictures/icon_lock.png", std::ios::binary);
  // Real picture bytes, since a load succeeds only if the picture can be decoded. They are served
  // as plain octet data, so the content type plays no part.
  server.media.assign(std::istreambuf_iterator<char>(png), {});
  HouseAd ad = LoadFrom(server, "unit one/é", HouseAd::Format::Banner);
  EXPECT_TRUE(ad.loaded) << ad.error;
  // The ad's answer and its picture, in that order.
  ASSERT_EQ(server.requests.size(), 2u);
  // The space becomes a plus, the slash %2F and é its two UTF-8 bytes C3 A9. A slash left as it is
  // would split the unit's name into two path segments.
  EXPECT_EQ(server.requests[0].target, "/v1/ads/unit+one%2F%C3%A9") << "one path segment, escaped";
  for (const httplib::Request& req : server.requests) {
    EXPECT_TRUE(req.params.empty());
    EXPECT_TRUE(req.body.empty());
    // The REMOTE_ and LOCAL_ entries are added by httplib on the receiving side, so they are
    // allowed although the client does not send them.
    for (const auto& [name, value] : req.headers) {
      SCOPED_TRACE(name + ": " + value);
      // What any web request says of itself, and nothing of who asks.
      const std::set<std::string> plain = {"Host", "Accept", "Accept-Encoding", "User-Agent", "REMOTE_ADDR",
                                           "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT", "Connection"};
      EXPECT_TRUE(plain.count(name)) << "an unexpected header";
      if (name == "User-Agent") {
        EXPECT_EQ(value.find("Linux"), std::string::npos);
      }
    }
  }
}

TEST_F(HouseAdTest, WhatTheServerGetsWrongIsAFailedLoadWithItsReason) {
  AdServer server;
  const std::string media = server.base() + "/media";
  struct Case {
    const char* what;
    std::string answer, media;
    HouseAd::Format format;
    const char* reason;
  };
  // The first two cases fail on the answer itself and the file address on its scheme, so they need
  // no media. The other two get as far as fetching the media and fail on its bytes.
  const Case cases[] = {
      {"not JSON", "<html>", "", HouseAd::Format::Banner, "not an ad"},
      {"another format", R"({"format": "rewarded", "video": ")" + media + "\"}", "", HouseAd::Format::Banner,
       "does not serve a banner"},
      {"a picture that is no picture", R"({"format": "interstitial", "picture": ")" + media + "\"}",
       "\x89PNG\r\n\x1a\n broken", HouseAd::Format::Interstitial, "the picture cannot be shown"},
      {"a picture address of another scheme", R"({"format": "interstitial", "picture": "file:///etc/passwd"})", "",
       HouseAd::Format::Interstitial, "Protocol"},
      {"a video that is no video", R"({"format": "rewarded", "video": ")" + media + "\"}", "not a webm at all",
       HouseAd::Format::Rewarded, "the video cannot be played"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.answer = c.answer;
    server.media = c.media;
    HouseAd ad = LoadFrom(server, "unit", c.format);
    EXPECT_FALSE(ad.loaded);
    // Looks for the reason anywhere in the message, so the text around it may change.
    EXPECT_NE(ad.error.find(c.reason), std::string::npos) << ad.error;
  }
}

TEST_F(HouseAdTest, TheShippedRewardedVideoLastsTenToTwentySecondsAndIsKeptInTheCacheFolder) {
  RewardBasedVideoAd& video = ads->rewardedVideo();
  video.LoadAd(AdRequest::Builder().Build(), ids.soundboardRewarded);
  Frames(3);
  ASSERT_TRUE(video.IsLoaded());
  const std::filesystem::path kept = cache.path / "ads" / "rewarded_video.webm";
  MediaFile file;
  ASSERT_TRUE(file.Open(kept)) << file.error();
  EXPECT_GE(file.duration(), 10);
  EXPECT_LE(file.duration(), 20);
  // Cross-multiplied to stay in whole numbers: 720 by 1280, for example, gives 11520 on both
  // sides.
  EXPECT_EQ(file.width() * 16, file.height() * 9) << "a phone's portrait screen";
}

TEST_F(HouseAdTest, OnlyWebAddressesAreHandedToTheOpener) {
  const struct {
    std::string address;
    bool opened;
  } cases[] = {
      {"https://voskozarn.example.org/games", true},
      {"HTTP://voskozarn.example.org", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"-http://x.example.org", false},
      {"http:///etc/passwd", false},
      {"https://x.example.org/a b", false},
      {"https://x.example.org/\n--help", false},
      {"/usr/bin/xterm", false},
  };
  // An address passes with http or https, in capitals too, followed at once by a host. Other
  // schemes, a leading dash, a missing host and a space or line break anywhere are refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    opened.clear();
    // The fixture's opener only records the address, so nothing is really opened and the size of
    // the list tells whether it was handed on.
    ads->OpenTarget(c.address);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
  }
}

}  // namespace
}  // namespace vz
